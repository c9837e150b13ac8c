/* Linked into a library or executable whose relative relocations are packed (DT_RELR). The
   reference to the C library's GLIBC_ABI_DT_RELR version makes a loader that cannot apply them
   refuse to load the file ("version `GLIBC_ABI_DT_RELR' not found") instead of running it with
   unrelocated pointers; glibc itself refuses a DT_RELR object that lacks it. The linkers that
   know the dependency add it themselves; lld 14 does not. The symbol is absolute and never read. */
extern const char GLIBC_ABI_DT_RELR;
const char *const qm_packed_relocations_need = &GLIBC_ABI_DT_RELR;
