// The document's only view: the results page shown in the main frame's web view. Every
// parameter change rebuilds the parameter section and empties the results; the calculate
// command fills the results and renders the page again.
#pragma once

#include <string>

#include <wx/docview.h>

#include "calculation/calculation_run.h"
#include "calculation/html_view.h"
#include "calculation/page_data.h"
#include "calculation/phenomena_run.h"

class wxWebView;

namespace orbitane {

class CMainFrame;

class COrbitaneView : public wxView {
 public:
  COrbitaneView() = default;

  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  void OnDraw(wxDC*) override {}
  // The frame's title: document name, then the program's.
  void OnChangeFilename() override;

  // First display, and again after every new document and every successful open: brings
  // the ribbon in line with the record and rebuilds the page.
  void InitialUpdate();
  // Parameter section from the record, results emptied, page rendered.
  void RebuildPage();
  // Writes the page from the page data into the temporary file and shows it, scrolled to
  // the element of id `anchor` when one is given.
  void RenderPage(const char* anchor = nullptr);
  // Runs the document's series of epochs into the results table and the chart; onEpoch
  // is called between epochs and may stop the run.
  CalculationOutcome RunCalculation(const EpochCallback& onEpoch = {});
  // Shows the events of a phenomena search as the page (parameters: the range and kinds),
  // in place of the positions until the next parameter change or calculation.
  void ShowPhenomena(const PhenomenaRequest& request, const std::vector<Phenomenon>& events);
  // Prints the page as the browser shows it, through the print dialog.
  void Print();

  const PageData& GetPageData() const { return pageData_; }
  // Full path of the page file the browser is pointed at.
  std::string PagePath() const { return tempFolder_ + tempFileName_; }

 private:
  PageData pageData_;
  bool initialised_ = false;
  wxWebView* browser_ = nullptr;
  CMainFrame* frame_ = nullptr;
  std::string tempFolder_;
  std::string tempFileName_ = kPageFileName;
  std::string templatePath_;
  unsigned renderings_ = 0;

  wxDECLARE_DYNAMIC_CLASS(COrbitaneView);
};

}  // namespace orbitane
