// The preview's PDF pages without a window: a small two-page PDF written here, read back as
// text and as pictures; files that are not PDF documents refused with their reason.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/desktop/pdf_pages.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// A PDF of two pages of 200 × 100 points: the first says "Bonjour Lune" and has a red
// square at 150..190 × 10..50 points (from the bottom left); the second says "Page deux".
std::string TwoPagePdf() {
  const std::string first = "BT /F1 12 Tf 20 50 Td (Bonjour Lune) Tj ET 1 0 0 rg 150 10 40 40 re f";
  const std::string second = "BT /F1 12 Tf 20 50 Td (Page deux) Tj ET";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(first.size()) + " >>\nstream\n" + first + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 7 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(second.size()) + " >>\nstream\n" + second + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

class PdfPagesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orbitane-pdf-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
    return folder_ + name;
  }
  std::string folder_;
};

TEST_F(PdfPagesTest, ReadsThePagesTextAndPictures) {
  PdfPages pages;
  const std::string path = Write("deux.pdf", TwoPagePdf());
  ASSERT_EQ(pages.Load(path), PdfStatus::kOk);
  fs::remove(path);  // the pages stay usable without the file
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_DOUBLE_EQ(pages.PageWidthPoints(0), 200);
  EXPECT_DOUBLE_EQ(pages.PageHeightPoints(1), 100);
  EXPECT_DOUBLE_EQ(pages.PageWidthPoints(2), 0);
  EXPECT_NE(pages.PageText(0).find("Bonjour Lune"), std::string::npos) << pages.PageText(0);
  EXPECT_NE(pages.PageText(1).find("Page deux"), std::string::npos) << pages.PageText(1);
  EXPECT_EQ(pages.PageText(0).find("Page deux"), std::string::npos);

  // At 144 dots per inch a point is two pixels: the red square where it was drawn, the
  // paper white, the text dark.
  const PageRaster raster = pages.RenderPage(0, 144);
  ASSERT_EQ(raster.width, 400);
  ASSERT_EQ(raster.height, 200);
  ASSERT_EQ(raster.rgb.size(), 400u * 200u * 3u);
  const auto pixel = [&](int x, int y) {
    const uint8_t* p = &raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(340, 140), (std::array<int, 3>{255, 0, 0}));  // 170 × 30 points from the bottom
  EXPECT_EQ(pixel(5, 5), (std::array<int, 3>{255, 255, 255}));
  int dark = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 40; x < 260; ++x)
      if (pixel(x, y)[0] + pixel(x, y)[1] + pixel(x, y)[2] < 300) ++dark;
  EXPECT_GT(dark, 100) << "the text's ink";

  EXPECT_EQ(pages.RenderPage(2, 72).width, 0);
  EXPECT_EQ(pages.RenderPage(0, 0).width, 0);
  EXPECT_EQ(pages.RenderPage(0, 1e6).width, 0);  // a picture no screen could take
}

TEST_F(PdfPagesTest, RefusesWhatIsNoPdfDocument) {
  const std::string pdf = TwoPagePdf();
  fs::create_directory(folder_ + "dossier");
  const struct {
    std::string path;
    PdfStatus status;
  } cases[] = {
      {folder_ + "absent.pdf", PdfStatus::kUnreadable},
      {folder_ + "dossier", PdfStatus::kUnreadable},
      {Write("vide.pdf", ""), PdfStatus::kUnreadable},
      {Write("texte.pdf", "Ceci n'est pas un document PDF.\n"), PdfStatus::kDamaged},
      {Write("coupe.pdf", pdf.substr(0, 20)), PdfStatus::kDamaged},
  };
  for (const auto& c : cases) {
    PdfPages pages;
    EXPECT_EQ(pages.Load(c.path), c.status) << c.path;
    EXPECT_EQ(pages.PageCount(), 0) << c.path;
    EXPECT_TRUE(pages.PageText(0).empty());
  }
}

}  // namespace
}  // namespace orbitane
