/*
 * Shows the bodies as a tree and turns the picked item back into a BodyChoice. Each item carries
 * its node's packed value in a BodyItemData, which the tree then owns, and the record's own value
 * picks the item selected at start. On OK, or on a double click sent through the same OnOK,
 * ReadControls unpacks the selected value, refuses a heading with a warning and keeps the choice
 * for WriteTo.
 */
#include "shell/desktop/dialogs/dlg_object.h"

#include <vector>

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "calculation/doc_param.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/ribbon_icons.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

// The value of a tree item: category x 65536 + body.
class BodyItemData : public wxTreeItemData {
 public:
  explicit BodyItemData(int64_t value) : value_(value) {}
  int64_t Value() const { return value_; }

 private:
  int64_t value_;
};

// A heading picture: a disc on its orbit.
wxBitmap DrawHeading(int size, const wxColour& colour) {
  wxBitmap bitmap(size, size, 32);
  bitmap.UseAlpha();
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(*wxLIGHT_GREY, 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // For size 24 the orbit is the ellipse at (1, 6), 22 wide and 12 high: a flat ring across the
  // middle.
  dc.DrawEllipse(1, size / 4, size - 2, size / 2);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  // Integer division: for size 24 the disc has radius 4 and is centred at (12, 12).
  dc.DrawCircle(size / 2, size / 2, size / 5);
  // The bitmap is released from the DC before it is returned and used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// Three tries in turn: the data folder's PNG scaled to size, then the ribbon drawing of a body
// with this tree image, then the drawn heading, warm for image 0 and grey for any other.
wxBitmap BodyPicture(int image, int size) {
  const std::string file = BodyTreeImageFile(image);
  if (!file.empty()) {
    wxImage picture;
    const wxString path = wxString::FromUTF8(TheApp().settings.PageDataFolder() + file);
    if (wxFileExists(path) && picture.LoadFile(path, wxBITMAP_TYPE_PNG))
      return wxBitmap(picture.Scale(size, size, wxIMAGE_QUALITY_HIGH));
    // Without the data folder the ribbon's drawing of the body stands in.
    for (const BodyEntry& body : Bodies())
      if (body.treeImage == image) return BodyIcon(body.ribbonImage, size);
  }
  return DrawHeading(size, image == 0 ? wxColour(255, 190, 40) : wxColour(150, 140, 130));
}

}  // namespace

// Picture i is the one a node with image i shows; the tree that is given the list owns and deletes
// it.
wxImageList* MakeBodyImageList(int size) {
  auto* images = new wxImageList(size, size, false, kBodyTreeImageCount);
  for (int i = 0; i < kBodyTreeImageCount; ++i) images->Add(BodyPicture(i, size));
  return images;
}

CDlgObject::CDlgObject(wxWindow* parent, const COrbitaneDocParam& record) : CParameterDialog(parent, 35020) {
  // The size is in dialog units, so it follows the dialog's font.
  tree_ = new wxTreeCtrl(this, kTreeId, wxDefaultPosition, ConvertDialogToPixels(wxSize(184, 218)),
                         wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxTR_HIDE_ROOT);
  tree_->AssignImageList(MakeBodyImageList(kImageSize));
  const wxTreeItemId root = tree_->AddRoot(wxString());  // hidden: the headings are the tops

  const auto nodes = BodyTreeNodes();
  std::vector<wxTreeItemId> items;
  const int64_t wanted = RecordBodyItemValue(record);
  wxTreeItemId selected;
  for (const BodyTreeNode& node : nodes) {
    // A node's parent must come earlier in the list: items grows in node order, so items[i] is
    // always the item of nodes[i].
    const wxTreeItemId parentItem = node.parent < 0 ? root : items[node.parent];
    const wxTreeItemId item = tree_->AppendItem(parentItem, Tx(node.textId), node.image, node.image,
                                                new BodyItemData(node.itemValue));
    items.push_back(item);
    // With duplicate values the first matching item is the one selected; with no match nothing is,
    // and OK then gets whatever SelectedChoice returns for no selection.
    if (!selected.IsOk() && node.itemValue == wanted) selected = item;
  }
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].expanded) tree_->Expand(items[i]);
  if (selected.IsOk()) {
    tree_->SelectItem(selected);
    tree_->EnsureVisible(selected);
  }
  tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CDlgObject::OnActivated, this);

  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(tree_, 1, wxEXPAND);
  Finish(content);
  tree_->SetFocus();
}

// No selection, or an item without a BodyItemData, yields a default BodyChoice.
BodyChoice CDlgObject::SelectedChoice() const {
  const wxTreeItemId item = tree_->GetSelection();
  if (!item.IsOk()) return {};
  const auto* data = dynamic_cast<const BodyItemData*>(tree_->GetItemData(item));
  return data ? BodyChoiceFromItemValue(data->Value()) : BodyChoice{};
}

int CDlgObject::ReadControls() {
  const BodyChoice choice = SelectedChoice();
  // A refused choice leaves choice_ as it was, and OnOK keeps the dialog open.
  if (!IsValidBodyChoice(choice)) return kBodyChoiceWarning;
  choice_ = choice;
  return 0;
}

void CDlgObject::OnActivated(wxTreeEvent&) {
  // A double click chooses a body; on a heading it does nothing (no warning either).
  if (!IsValidBodyChoice(SelectedChoice())) return;
  // The synthetic event takes the same check and EndModal path as the OK button.
  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  OnOK(ok);
}

// Runs only after an accepted OK, so choice_ holds the choice that was checked.
void CDlgObject::WriteTo(COrbitaneDocParam& record) const { ApplyBodyChoice(choice_, record); }

}  // namespace orbitane
