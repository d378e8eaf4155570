// A small XML document from outside (a promotion list), read with pugixml.
//
// The loader parses the bytes of a package entry or a download. The size is
// capped before parsing; a document that is not well-formed XML, has no root
// element, or carries a DOCTYPE (and with it any entity declaration) is
// refused with the reason. The helpers read a named child's text and a
// 32-bit integer child, refusing missing, non-numeric and out-of-range
// values with the element's name. Pure data, no engine calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

namespace engine {

class XmlText {
public:
    static constexpr size_t kMaxBytes = 256 * 1024;

    // False with the reason (and an empty document) when the text is refused.
    bool Parse(const std::string& text, std::string& error, size_t maxBytes = kMaxBytes);
    pugi::xml_node root() const { return m_doc.document_element(); }

    // The text of parent's first child element called name.
    static bool ChildText(pugi::xml_node parent, const char* name, std::string& out, std::string& error);
    // That text as a whole 32-bit integer (surrounding blanks allowed).
    static bool ChildInt(pugi::xml_node parent, const char* name, int32_t& out, std::string& error);

private:
    pugi::xml_document m_doc;
};

}  // namespace engine
