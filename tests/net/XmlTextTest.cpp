// XML from outside: refused when it is not small, plain XML; numbers checked.
#include <gtest/gtest.h>

#include "engine/net/XmlText.h"

using namespace engine;

namespace {

// Feeds XmlText small documents and checks both what it accepts and the exact wording of its
// refusals. Parse comes first and yields a root only on success; ChildText and ChildInt then look
// up a child of that root by name. All three report failure by returning false and filling the
// caller's error string.
TEST(NetXmlTextTest, DocumentsThatAreNotSmallPlainXmlAreRefused) {
    const std::string lol = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                            "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><promo>&lol2;</promo>";
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: accepted
    } cases[] = {
        {"plain", "<promo><title>Ice pops</title></promo>", ""},
        {"not XML", "{\"promo\": 1}", "not XML: "},
        {"unclosed", "<promo><title>x</promo>", "not XML: "},
        {"nothing", "", "not XML: No document element found"},
        {"entity expansion", lol, "XML with a DOCTYPE (entity declarations) is not accepted"},
        {"external entity", "<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><p>&x;</p>",
         "XML with a DOCTYPE (entity declarations) is not accepted"},
        {"huge", "<promo>" + std::string(XmlText::kMaxBytes, 'x') + "</promo>",
         "XML document of 262159 bytes, more than 262144"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlText xml;
        std::string error;
        EXPECT_EQ(xml.Parse(c.text, error), c.error.empty()) << error;
        // Only the start is compared, so a parser's own detail after "not XML: " may vary. For
        // accepted rows this compares empty with empty; the Parse result above does the checking.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(!xml.root(), !c.error.empty());
    }
}

TEST(NetXmlTextTest, ChildTextAndNumbersAreReadOrRefusedByName) {
    XmlText xml;
    std::string error;
    // The second name element shows that the first match wins. The over and under values lie one
    // past each end of the int32_t range.
    ASSERT_TRUE(xml.Parse("<app><name>Ice pops</name><name>second</name><v>42</v><neg> -7 </neg>"
                          "<max>2147483647</max><over>2147483648</over><under>-2147483649</under>"
                          "<word>12abc</word><float>1.5</float><empty></empty></app>",
                          error))
        << error;
    std::string text;
    ASSERT_TRUE(XmlText::ChildText(xml.root(), "name", text, error));
    EXPECT_EQ(text, "Ice pops");
    EXPECT_FALSE(XmlText::ChildText(xml.root(), "link", text, error));
    EXPECT_EQ(error, "<app> has no <link>");

    struct Case {
        const char* name;
        int32_t value;
        std::string error;
    } cases[] = {
        {"v", 42, ""},
        {"neg", -7, ""},
        {"max", 2147483647, ""},
        {"over", 0, "<over> \"2147483648\" is out of the 32-bit range"},
        {"under", 0, "<under> \"-2147483649\" is out of the 32-bit range"},
        {"word", 0, "<word> \"12abc\" is not a whole number"},
        {"float", 0, "<float> \"1.5\" is not a whole number"},
        {"empty", 0, "<empty> \"\" is not a whole number"},
        {"missing", 0, "<app> has no <missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t v = 0;
        // The link lookup above left a message here; without clearing, it could show up in the "v"
        // row, which expects none.
        error.clear();
        EXPECT_EQ(XmlText::ChildInt(xml.root(), c.name, v, error), c.error.empty());
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
