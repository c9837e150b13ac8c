/*
 * Checks the condition makers, the categories behind them and the exception types. A table drives
 * the first test: each row holds a condition already built by a maker, next to the truth value,
 * category name, number and text it should give. The remaining tests cover what single conditions
 * cannot show, such as comparison between categories, inheritance between them, and catching
 * exceptions by base type.
 */
#include "net/errors/NetworkErrors.h"
#include "net/errors/NetworkExceptions.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <system_error>

using namespace Varnok::Network;

namespace {

// The message is a std::string, so rows can take libcurl's own text at run time and the test does
// not depend on its wording.
struct ConditionCase {
    const char* label;
    std::error_condition condition;
    bool isError;
    const char* category;
    int value;
    std::string message;
};

TEST(NetworkErrors, ConditionsByCategoryNameValueAndMessage) {
    // Rows 399 and 400 sit on either side of the error boundary. 418, 505 and 600 have no text of
    // their own and exercise the range fallbacks, while 77 and resource code 3 show that an
    // undefined code is still an error and keeps its value.
    const ConditionCase cases[] = {
        {"http 200", httpCondition(200), false, "http-error", 0, "not an error"},
        {"http 302", httpCondition(302), false, "http-error", 0, "not an error"},
        {"http 399", httpCondition(399), false, "http-error", 0, "not an error"},
        {"http 400", httpCondition(400), true, "http-error", 400, "bad request"},
        {"http 404", httpCondition(404), true, "http-error", 404, "not found"},
        {"http 409", httpCondition(409), true, "http-error", 409, "conflict"},
        {"http 418", httpCondition(418), true, "http-error", 418, "client error"},
        {"http 503", httpCondition(503), true, "http-error", 503, "service unavailable"},
        {"http 505", httpCondition(505), true, "http-error", 505, "server error"},
        {"http 600", httpCondition(600), true, "http-error", 600, "server error"},
        {"network 1", networkCondition(SessionTimedOut), true, "network-error", 1, "Session timed out"},
        {"network 2", networkCondition(SessionFailed), true, "network-error", 2,
         "Session failed due to unknown conditions"},
        {"network 3", networkCondition(SessionAborted), true, "network-error", 3,
         "Session aborted by software request"},
        {"network 4", networkCondition(SslCertificateInvalid), true, "network-error", 4,
         "Unable to validate SSL certificate"},
        {"network 5", networkCondition(MessageDecodeFailed), true, "network-error", 5, "Unknown error"},
        {"network 6", networkCondition(NetworkThreadFailure), true, "network-error", 6, "Unknown error"},
        {"network 77", networkCondition(77), true, "network-error", 77, "Unknown error"},
        {"resource 1", resourceCondition(ReadFileError), true, "resource-error", 1, "Read file error"},
        {"resource 2", resourceCondition(WriteFileError), true, "resource-error", 2, "Write file error"},
        {"resource 3", resourceCondition(3), true, "resource-error", 3, "Unknown error"},
        {"easy timeout", easyCondition(CURLE_OPERATION_TIMEDOUT), true, "easy-error",
         CURLE_OPERATION_TIMEDOUT, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)},
        {"easy ok", easyCondition(CURLE_OK), false, "easy-error", 0, curl_easy_strerror(CURLE_OK)},
        {"multi bad handle", multiCondition(CURLM_BAD_HANDLE), true, "multi-error", CURLM_BAD_HANDLE,
         curl_multi_strerror(CURLM_BAD_HANDLE)},
    };
    for (const auto& c : cases) {
        // Adds the row's label to a failure message, since all rows share the same assertions.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(static_cast<bool>(c.condition), c.isError);
        // Compares the characters; EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(c.condition.category().name(), c.category);
        EXPECT_EQ(c.condition.value(), c.value);
        EXPECT_EQ(c.condition.message(), c.message);
    }
}

TEST(NetworkErrors, HttpCategoryNamesStatusesBelow400AsNoError) {
    // Passes the raw status to message(); through httpCondition() a 302 would arrive there as 0.
    EXPECT_EQ(HttpErrorCategory::instance().message(302), "not an error");
    EXPECT_FALSE(HttpErrorCategory::instance().default_error_condition(204));
}

TEST(NetworkErrors, SameCodeInDifferentCategoriesDiffers) {
    EXPECT_NE(networkCondition(1), resourceCondition(1));
    EXPECT_NE(networkCondition(SessionTimedOut), easyCondition(CURLE_OPERATION_TIMEDOUT));
    // The same integer is on both sides, so only the category makes these differ; the pair above
    // differs in value as well.
    EXPECT_NE(easyCondition(CURLE_OPERATION_TIMEDOUT), multiCondition(CURLE_OPERATION_TIMEDOUT));
    EXPECT_EQ(networkCondition(MessageDecodeFailed), networkCondition(MessageDecodeFailed));
    // A session time-out is the network category's, never the generic errno meaning.
    EXPECT_NE(networkCondition(SessionTimedOut), std::make_error_condition(std::errc::timed_out));
}

// The pointers are typed as the std base so that dynamic_cast tests the real type at run time.
// Code that looks for a NetworkErrorCategory therefore also matches curl and HTTP errors, but not
// resource ones, whose category derives from std::error_category directly.
TEST(NetworkErrors, CurlAndHttpCategoriesDeriveFromNetworkCategory) {
    const std::error_category* curlEasy = &CurlEasyErrorCategory::instance();
    const std::error_category* curlMulti = &CurlMultiErrorCategory::instance();
    const std::error_category* http = &HttpErrorCategory::instance();
    const std::error_category* resource = &ResourceErrorCategory::instance();
    EXPECT_NE(dynamic_cast<const NetworkErrorCategory*>(curlEasy), nullptr);
    EXPECT_NE(dynamic_cast<const NetworkErrorCategory*>(curlMulti), nullptr);
    EXPECT_NE(dynamic_cast<const NetworkErrorCategory*>(http), nullptr);
    EXPECT_EQ(dynamic_cast<const NetworkErrorCategory*>(resource), nullptr);
    // One instance per category.
    EXPECT_EQ(&easyCondition(1).category(), curlEasy);
    EXPECT_EQ(&httpCondition(404).category(), http);
}

// Catching by reference to a base avoids slicing; the second throw is caught two levels up, as
// std::runtime_error.
TEST(NetworkErrors, ExceptionsCarryTheirMessageAndShareTheBase) {
    try {
        throw CurlException("Unable to create curl easy handle");
    } catch (const NetworkException& e) {
        EXPECT_STREQ(e.what(), "Unable to create curl easy handle");
    }
    try {
        throw SessionException("Curl easy handle is not init");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Curl easy handle is not init");
    }
    NetworkManagerException original("Error initializing curl, network will not work");
    // A copy must keep the text, because throwing a named exception object may copy it.
    NetworkManagerException copy(original);
    EXPECT_STREQ(copy.what(), "Error initializing curl, network will not work");
}

}  // namespace
