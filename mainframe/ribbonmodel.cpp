/*
 * Reads the ribbon's XML resource file into a RibbonModel: a "ribbon" root holds categories,
 * categories hold panels, panels hold elements whose tag gives their kind, and an element's child
 * elements become its drop-down items at any depth. Attribute text is converted from UTF-8 to the
 * ANSI code page. One unknown tag or bad id fails the whole load.
 */
#include "mainframe/ribbonmodel.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "platform/codepage.h"
#include "platform/file.h"

namespace {
CString Attr(const wxXmlNode* n, const char* name) {
    wxString v = n->GetAttribute(name);
    return CString(ConvertBetweenCodePages(std::string(v.utf8_str()), CP_UTF8, CP_ACP));
}

// Tags are matched exactly; on an unknown tag kind is left as it was and false is returned.
bool KindFromTag(const wxString& tag, RibbonElementKind& kind) {
    static const struct {
        const char* tag;
        RibbonElementKind kind;
    } kinds[] = {
        {"button", RibbonElementKind::Button},     {"toggle", RibbonElementKind::Toggle},
        {"dropdown", RibbonElementKind::Dropdown}, {"edit", RibbonElementKind::Edit},
        {"combo", RibbonElementKind::Combo},       {"colour", RibbonElementKind::Colour},
        {"item", RibbonElementKind::MenuItem},     {"check", RibbonElementKind::MenuCheck},
        {"radio", RibbonElementKind::MenuRadio},   {"separator", RibbonElementKind::Separator},
    };
    for (const auto& k : kinds) {
        if (tag == k.tag) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

bool ReadElement(const wxXmlNode* n, RibbonElement& e) {
    if (!KindFromTag(n->GetName(), e.kind)) return false;
    long id = 0;
    // An absent id reads as 0 (no command of its own); an id that is present but not a number
    // rejects the element, and so the whole file.
    if (n->HasAttribute("id") && !n->GetAttribute("id").ToLong(&id)) return false;
    e.id = (UINT)id;
    e.name = Attr(n, "name");
    e.label = Attr(n, "label");
    e.art = Attr(n, "art");
    long width = 0;
    if (n->GetAttribute("width").ToLong(&width)) e.width = (int)width;
    // Anything other than exactly "false", including no attribute, leaves the element enabled.
    e.enabled = n->GetAttribute("enabled", "true") != "false";
    CString choices = Attr(n, "choices");
    int pos = 0;
    // Tokenize makes pos negative once no token is left, which ends the loop; "Small|Large" adds
    // "Small" then "Large".
    while (!choices.IsEmpty()) {
        CString c = choices.Tokenize("|", pos);
        if (pos < 0) break;
        e.choices.Add(c);
    }
    for (const wxXmlNode* c = n->GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        RibbonElement item;
        // A bad child fails its parent, so the failure reaches LoadRibbonModel.
        if (!ReadElement(c, item)) return false;
        e.items.push_back(item);
    }
    return true;
}
}  // namespace

// Breadth-first: every top-level element of every panel, in category and panel order, is checked
// before any drop-down item, so a button wins over a menu item sharing its id. Id 0 never matches.
const RibbonElement* RibbonModel::FindElement(UINT id) const {
    std::vector<const RibbonElement*> stack;
    for (const RibbonCategory& c : categories)
        for (const RibbonPanel& p : c.panels)
            for (const RibbonElement& e : p.elements) stack.push_back(&e);
    while (!stack.empty()) {
        const RibbonElement* e = stack.front();
        stack.erase(stack.begin());
        if (e->id == id && id != 0) return e;
        for (const RibbonElement& i : e->items) stack.push_back(&i);
    }
    return nullptr;
}

int RibbonModel::CategoryIndex(const CString& label) const {
    for (size_t i = 0; i < categories.size(); ++i) {
        // The first category with that exact label; -1 when none has it.
        if (categories[i].label == label) return (int)i;
    }
    return -1;
}

bool LoadRibbonModel(const CString& path, RibbonModel& model) {
    // Cleared first so that every early false leaves the model empty.
    model = RibbonModel();
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    wxXmlDocument doc;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    if (!doc.Load(in) || !doc.GetRoot() || doc.GetRoot()->GetName() != "ribbon") return false;
    long rid = 0;
    doc.GetRoot()->GetAttribute("id").ToLong(&rid);
    // Built apart and copied into model only once the whole file has parsed.
    RibbonModel m;
    m.resourceId = (UINT)rid;
    for (const wxXmlNode* c = doc.GetRoot()->GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        // Only category elements may sit under the root, and only panels under a category.
        if (c->GetName() != "category") return false;
        RibbonCategory cat;
        cat.label = Attr(c, "label");
        cat.hidden = c->GetAttribute("hidden") == "true";
        for (const wxXmlNode* p = c->GetChildren(); p; p = p->GetNext()) {
            if (p->GetType() != wxXML_ELEMENT_NODE) continue;
            if (p->GetName() != "panel") return false;
            RibbonPanel panel;
            panel.label = Attr(p, "label");
            for (const wxXmlNode* e = p->GetChildren(); e; e = e->GetNext()) {
                if (e->GetType() != wxXML_ELEMENT_NODE) continue;
                RibbonElement el;
                if (!ReadElement(e, el)) return false;
                panel.elements.push_back(el);
            }
            cat.panels.push_back(panel);
        }
        m.categories.push_back(cat);
    }
    model = m;
    return true;
}
