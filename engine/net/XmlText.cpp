/*
 * Parses XML text into the pugixml tree held in m_doc and reads values from nodes of that tree.
 * Parse checks the size first, then the syntax, then the structure; root() is the way into the
 * result. The child readers are static and work on a node passed in, with ChildInt building on
 * ChildText.
 */
#include "engine/net/XmlText.h"

#include <charconv>

namespace engine {

bool XmlText::Parse(const std::string& text, std::string& error, size_t maxBytes) {
    // Nodes obtained from an earlier parse become invalid here, even when the new text is refused.
    m_doc.reset();
    if (text.size() > maxBytes) {
        error = "XML document of " + std::to_string(text.size()) + " bytes, more than " + std::to_string(maxBytes);
        return false;
    }
    // The DOCTYPE is kept as a node so that it can be refused; pugixml never expands declared entities.
    pugi::xml_parse_result r = m_doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype,
                                                 pugi::encoding_utf8);
    if (!r) {
        error = std::string("not XML: ") + r.description() + " at byte " + std::to_string(r.offset);
        m_doc.reset();
        return false;
    }
    for (pugi::xml_node n : m_doc.children())
        if (n.type() == pugi::node_doctype) {
            error = "XML with a DOCTYPE (entity declarations) is not accepted";
            m_doc.reset();
            return false;
        }
    if (!root()) {
        error = "XML document without a root element";
        return false;
    }
    return true;
}

bool XmlText::ChildText(pugi::xml_node parent, const char* name, std::string& out, std::string& error) {
    pugi::xml_node child = parent.child(name);
    if (!child) {
        error = std::string("<") + parent.name() + "> has no <" + name + ">";
        return false;
    }
    out = child.text().get();
    return true;
}

bool XmlText::ChildInt(pugi::xml_node parent, const char* name, int32_t& out, std::string& error) {
    std::string text;
    if (!ChildText(parent, name, text, error)) return false;
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    // The text " 42\n" has first 1 and last 2, giving "42"; blank text has no first and gives an
    // empty string.
    std::string digits = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    std::string where = std::string("<") + name + "> \"" + text + "\"";
    if (ec == std::errc::result_out_of_range) {
        error = where + " is out of the 32-bit range";
        return false;
    }
    // from_chars stops at the first character it cannot use: "12a" yields 12 with end at the a, so
    // end must be checked as well.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        error = where + " is not a whole number";
        return false;
    }
    // Written only on success, so the caller's earlier value survives a refusal.
    out = value;
    return true;
}

}  // namespace engine
