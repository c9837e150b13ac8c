/* The release build's toolkit link check (qm_toolkit_link_check in cmake/QmHelpers.cmake): linked
   with every object of the toolkit and the layers below it, never run. */
int main(void) { return 0; }
