/*
 * Runs the log-masking functions over hand-built Amf trees, decoded messages and form or cookie
 * text, and compares the results with exact expectations. The larger tree tests mask a value into
 * a second one, then check single members, the printed dump and the input, so a secret that
 * survives in the dump is caught even where no member check looks. Name matching is tested by
 * itself, and the text functions run on literal input and output pairs. The tests share only a
 * constant and stateless helpers, so their order does not matter.
 */
#include "core/log/SecretMask.h"

#include "core/amf/Amf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using core::Amf;
using Varnok::Log::isSecretName;
using Varnok::Log::maskCookieText;
using Varnok::Log::maskFormText;
using Varnok::Log::maskSecrets;

namespace {

// The mask has one fixed length, so "x" and "entry-key-123" come out alike and the output does not
// reveal how long a secret was.
const std::string kMask = "********";

// Builds the input for the nested test: secrets at the top level, in nested maps and in list
// elements, each beside harmless members that must survive. A secret added here also needs a
// member check and a search string in that test.
Amf nestedRequest() {
    Amf request;
    request["cmd"] = "enter";
    request["key"] = "entry-key-123";
    request["seq"] = 17;
    request["form"]["email"] = "player@example.org";
    request["form"]["password"] = "hunter2";
    request["form"]["profile"]["oldPassword"] = "old";
    request["form"]["profile"]["NEWPASSWORD"] = "new";
    request["form"]["profile"]["nick"] = "Странник";
    Amf first;
    first["token"] = "tok-val-9";
    first["name"] = "visible";
    Amf second;
    // A number, not a string: masking must replace it with the mask text whatever its type.
    second["resetCode"] = 445566;
    second["mobileToken"] = "mobile-tok-3";
    request["list"].append(first);
    request["list"].append(second);
    request["setCookie[account]"] = "cookie-acc-1";
    request["setCookie[user]"] = "cookie-usr-1";
    // The name "cookies" covers a whole map, and the test expects one mask string in its place,
    // not a map with masked members.
    request["cookies"]["account"] = "cookie-acc-2";
    request["sessionKey"] = "sess-key-7";
    // An empty secret is masked as well, so the log does not tell that it was empty.
    request["emptyPassword"] = "";
    return request;
}

TEST(SecretMask, NestedRequestHasEverySecretMaskedAndTheRestIntact) {
    const Amf original = nestedRequest();
    Amf masked = maskSecrets(original);

    EXPECT_EQ(masked.get("key").toString(), kMask);
    EXPECT_EQ(masked.get("form").get("password").toString(), kMask);
    EXPECT_EQ(masked.get("form").get("profile").get("oldPassword").toString(), kMask);
    EXPECT_EQ(masked.get("form").get("profile").get("NEWPASSWORD").toString(), kMask);
    EXPECT_EQ(masked.get("list").get(0).get("token").toString(), kMask);
    EXPECT_EQ(masked.get("list").get(1).get("resetCode").toString(), kMask);
    EXPECT_EQ(masked.get("list").get(1).get("mobileToken").toString(), kMask);
    EXPECT_EQ(masked.get("setCookie[account]").toString(), kMask);
    EXPECT_EQ(masked.get("setCookie[user]").toString(), kMask);
    EXPECT_EQ(masked.get("cookies").toString(), kMask);
    EXPECT_EQ(masked.get("sessionKey").toString(), kMask);
    EXPECT_EQ(masked.get("emptyPassword").toString(), kMask);

    EXPECT_EQ(masked.get("cmd").toString(), "enter");
    EXPECT_EQ(masked.get("seq").toInt(), 17);
    EXPECT_EQ(masked.get("form").get("email").toString(), "player@example.org");
    EXPECT_EQ(masked.get("form").get("profile").get("nick").toString(), "Странник");
    EXPECT_EQ(masked.get("list").get(0).get("name").toString(), "visible");
    EXPECT_EQ(masked.get("list").size(), 2);

    // The dump shows no secret at all; the original is untouched.
    const std::string dump = masked.dump();
    // "old" is searched with its quotes because the bare word also occurs in the member name
    // oldPassword, which stays in the dump. The prefix "cookie-acc" covers both cookie-acc-1 and
    // cookie-acc-2.
    for (const char* secret : {"entry-key-123", "hunter2", "\"old\"", "\"new\"", "tok-val-9", "445566",
                               "cookie-acc", "cookie-usr", "sess-key-7", "mobile-tok-3"}) {
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(original.get("form").get("password").toString(), "hunter2");
    EXPECT_EQ(original.get("list").get(1).get("resetCode").toInt(), 445566);
}

TEST(SecretMask, ValuesNestedBeyondTheLimitAreMaskedWhole) {
    Amf root;
    Amf* node = &root;
    // Each step creates a "child" member and moves the pointer into it, so the password ends up
    // inside 100 nested maps. The checks read only the dump text and do not fix the depth at which
    // masking cuts off.
    for (int i = 0; i < 100; ++i) node = &(*node)["child"];
    (*node)["password"] = "deep";
    const std::string dump = maskSecrets(root).dump();
    EXPECT_EQ(dump.find("deep"), std::string::npos);
    EXPECT_NE(dump.find(kMask), std::string::npos);
}

TEST(SecretMask, ScalarsAndNonSecretValuesPassThrough) {
    // Here "password" is a value without a member name. Names decide what is masked, so it passes
    // unchanged.
    EXPECT_EQ(maskSecrets(Amf("password")).toString(), "password");
    EXPECT_EQ(maskSecrets(Amf(5)).toInt(), 5);
    Amf list;
    list.append(Amf("a"));
    list.append(Amf("b"));
    EXPECT_EQ(maskSecrets(list).dump(), list.dump());
}

// Reads two hex digits, then skips one separator, hence the step of 3. Bytes must be separated by
// exactly one character. Testing i + 1 < size, not i < size - 1, keeps empty text from wrapping
// the unsigned size; it yields no bytes.
std::vector<std::uint8_t> hexBytes(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3)
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Number of member lists and members in the value, at every depth.
std::size_t countMembers(const Amf& v) {
    std::size_t n = v.members().size();
    // There is no depth guard, so the recursion ends only if the value is a finite tree. For {"b":
    // {"b": null}} the result is 1 + 1 = 2.
    for (const auto& m : v.members()) n += countMembers(m.second);
    for (const Amf& e : v.elements()) n += countMembers(e);
    return n;
}

// Server messages whose members refer to the message still being read: masking finds every
// member, adds none and changes nothing but the secrets.
TEST(SecretMask, MessagesWithReferencesToThemselves) {
    // {"b": {"b": null, "a": <the whole message>}}
    Amf plain;
    const auto bytes = hexBytes("09 01 03 62 09 01 00 01 03 61 09 00 01 01");
    // decode must consume the whole message. ASSERT stops the test here, since the later checks
    // mean nothing on a partly read value.
    ASSERT_EQ(plain.decode(bytes), static_cast<int>(bytes.size()));
    const Amf maskedPlain = maskSecrets(plain);
    EXPECT_EQ(maskedPlain.dump(), plain.dump());
    EXPECT_EQ(maskedPlain.encodeToVector(), plain.encodeToVector());
    // Follows the reference once: b, then a (the message again), then its b, which must still hold
    // the member "b" although its value is null.
    EXPECT_TRUE(maskedPlain.get("b").get("a").get("b").hasKey("b"));

    // {"b": {"password": "pw-in-clear", "a": <the whole message>}}
    Amf secret;
    // The first literal ends with a space so that the joined text keeps the three-character step
    // hexBytes relies on.
    const auto secretBytes = hexBytes(
        "09 01 03 62 09 01 11 70 61 73 73 77 6F 72 64 06 17 70 77 2D 69 6E 2D 63 6C 65 61 72 03 61 09 00 01 "
        "01");
    ASSERT_EQ(secret.decode(secretBytes), static_cast<int>(secretBytes.size()));
    const Amf masked = maskSecrets(secret);
    const std::string dump = masked.dump();
    EXPECT_EQ(dump.find("pw-in-clear"), std::string::npos) << dump;
    EXPECT_EQ(masked.get("b").get("password").toString(), kMask);
    // The same password reached through the self-reference must be masked too, not just the first
    // occurrence.
    EXPECT_EQ(masked.get("b").get("a").get("b").get("password").toString(), kMask);
    // The counts can match because the masked value is a string, which has no members before or
    // after.
    EXPECT_EQ(countMembers(masked), countMembers(secret));
    EXPECT_EQ(secret.get("b").get("password").toString(), "pw-in-clear");
}

TEST(SecretMask, SecretNames) {
    // Case, a leading space, prefixes such as "old" and a bracketed "setCookie[user]" do not hide
    // a secret name.
    for (const char* name :
         {"password", "Password", "oldPassword", "newPassword", "passwd", "token", "mobileToken", "resetCode",
          "key", "KEY", "sessionKey", "session_key", "cookie", "Cookie", "setCookie[user]", " password"}) {
        EXPECT_TRUE(isSecretName(name)) << name;
    }
    // "monkey" and "keys" contain "key" yet are not secret, so a plain substring or suffix test
    // for "key" would fail here.
    for (const char* name : {"email", "nick", "cmd", "seq", "keys", "monkey", "uid", "action", ""}) {
        EXPECT_FALSE(isSecretName(name)) << name;
    }
}

TEST(SecretMask, FormTextMasksSecretValues) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Names are compared after percent-decoding but written back as they came: %77 is "w", so
    // pass%77ord is masked and keeps its spelling. "password=" gets a mask, while "password"
    // without "=" has no value to hide. Empty fields and line breaks must survive unchanged.
    const Case cases[] = {
        {"email=a%40b.org&password=hunter2&mobile=desktop",
         "email=a%40b.org&password=********&mobile=desktop"},
        {"oldPassword=x&newPassword=y", "oldPassword=********&newPassword=********"},
        {"resetCode=1234&token=abc&uid=5", "resetCode=********&token=********&uid=5"},
        {"pass%77ord=x", "pass%77ord=********"},
        {"password=", "password=********"},
        {"password", "password"},
        {"a=1&&b=2&", "a=1&&b=2&"},
        {"", ""},
        // Lines of a request dump.
        {"url = https://host/auth.php?action=login&output=amf\npostParameters = [\nemail=e\npassword=p\n]\n",
         "url = https://host/auth.php?action=login&output=amf\npostParameters = "
         "[\nemail=e\npassword=********\n]\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(maskFormText(c.in), c.out) << c.in;
}

// Unlike form text, the name plays no part: even Varnok-Platform loses its value. Semicolons, the
// space after them and line breaks stay where they were.
TEST(SecretMask, CookieTextMasksEveryValue) {
    EXPECT_EQ(maskCookieText("account=abc;user=def;"), "account=********;user=********;");
    EXPECT_EQ(maskCookieText("account=abc; Varnok-Platform=desktop"),
              "account=********; Varnok-Platform=********");
    EXPECT_EQ(maskCookieText("account=a\nuser=b\n"), "account=********\nuser=********\n");
    EXPECT_EQ(maskCookieText(""), "");
}

}  // namespace
