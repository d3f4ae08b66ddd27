// The start-up anchor of drop_to_picture: a bare wxWidgets frame of the main window's size that
// accepts dropped files and does nothing else.
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/frame.h>

namespace {
class Target : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override { return !files.empty(); }
};

class App : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare window", wxPoint(0, 0), wxSize(1280, 800));
        frame->SetDropTarget(new Target);
        frame->Show();
        return true;
    }
};
}  // namespace

wxIMPLEMENT_APP(App);
