// The page-file converter: what it accepts, what it writes, and the errors it gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A record line has a single character, 80 colour codes, 80 font codes and the text between two
// bars. Codes may be written as runs, so 1*80 stands for eighty 1s.
const char* const blank = "0 1*80 1*80 ||\n";
const char* const marker = "0 1*80 1*80 |<END>|\n";

std::string minimal_page(int page) {
    return "# page " + std::to_string(page) + "\npage " + std::to_string(page) + "\n" + blank +
           marker;
}

// Each test gets a folder of its own with twenty valid pages, then spoils or replaces single
// files, so an error can only come from what the test changed.
class PageRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X characters, so it needs a writable
        // string, and the path is taken from that string only afterwards.
        std::string pattern = (fs::temp_directory_path() / "page_records_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        for (int page = 1; page <= 20; ++page) write(page, minimal_page(page));
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file(int page) const { return dir / ("page" + std::to_string(page) + ".page"); }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the converter reads it.
    void write(int page, const std::string& body) const { std::ofstream(file(page)) << body; }

    // Runs the converter on every .page file of the folder; returns its exit status.
    int convert() {
        std::string command = std::string(PYTHON3) + " '" + PAGE_RECORDS_TOOL + "' --output '" +
                              (dir / "out.cpp").string() + "'";
        std::vector<std::string> files;
        // Directory order is unspecified, so the converter may get the pages in any order and no
        // test can count on one. The extension filter keeps out.cpp and errors.txt out of the
        // arguments.
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".page") files.push_back(entry.path().string());
        }
        for (const std::string& f : files) command += " '" + f + "'";
        command += " 2> '" + (dir / "errors.txt").string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "errors.txt");
        std::stringstream s;
        s << in.rdbuf();
        errors = s.str();
        // A converter that did not exit normally gives -1, which matches neither the 0 nor the 1
        // that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir / "out.cpp");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string errors;
};

TEST_F(PageRecords, CrLfLineEndsReadAsLineEnds) {
    // The closing quote right after x shows that no carriage return slipped into the text.
    write(4, "page 4\r\n0 1*80 1*80 |x|\r\n0 1*80 1*80 |<END>|\r\n");
    ASSERT_EQ(convert(), 0) << errors;
    EXPECT_NE(output().find("{\"x\", \"" + std::string(80, '1')), std::string::npos);
}

TEST_F(PageRecords, WritesTheRecordsWithCodePage437BytesAndExpandedCodes) {
    // The colour runs add up to 10 + 5 + 65 = 80, while the font codes are spelled out as 40 + 40.
    // The bar inside the text is kept, so the text reaches to the last bar of the line. In the
    // output U+2500 becomes byte 0xC4, written as octal 304, and the quote and backslash become
    // 042 and 134. The leading 4 is written as the last field.
    write(3, "page 3\n" + std::string(blank) + "4 2*10+G*5+2*65 " + std::string(40, '1') +
                 std::string(40, '2') + " |\u2500\u2666\u00e9\u2302|x\"\\|\n" + marker);
    ASSERT_EQ(convert(), 0) << errors;
    const std::string out = output();
    EXPECT_NE(
        out.find("{\"\\304\\004\\202\\177|x\\042\\134\", \"2222222222GGGGG" + std::string(65, '2') +
                 "\", \"" + std::string(40, '1') + std::string(40, '2') + "\", \"4\"}"),
        std::string::npos)
        << out.substr(0, 2000);
    EXPECT_NE(out.find("page_20,"), std::string::npos);
}

TEST_F(PageRecords, RejectsBadPagesWithTheFileLineAndReason) {
    struct Case {
        const char* what;
        std::string body;      // page 3's file
        std::string expected;  // part of the message
    };
    const std::string head = "page 3\n";
    const Case cases[] = {
        {"79 literal colour codes", head + "0 " + std::string(79, '1') + " 1*80 ||\n" + marker,
         "page3.page:2: colour codes"},
        {"runs of 81 codes", head + "0 1*40+2*41 1*80 ||\n" + marker, "give 81 codes, not 80"},
        {"79 font codes", head + "0 1*80 1*79 ||\n" + marker, "page3.page:2: font codes"},
        {"two-character rule", head + "00 1*80 1*80 ||\n" + marker, "exactly one character"},
        {"no end marker", head + blank, "page 3 has no end marker"},
        {"second end marker", head + marker + marker, "page3.page:3: second end marker"},
        {"line after the marker", head + marker + blank, "after the end marker"},
        {"marker with more text", head + "0 1*80 1*80 |<END> |\n", "exactly <END>"},
        {"page 21", "page 21\n" + std::string(marker), "out of range"},
        {"page 0", "page 0\n" + std::string(marker), "out of range"},
        {"no page line", std::string(blank) + marker, "starts with 'page N'"},
        {"character outside code page 437", head + "0 1*80 1*80 | \u2013|\n" + marker, "U+2013"},
        {"lower-case colour code", head + "0 " + std::string(80, 'a') + " 1*80 ||\n" + marker,
         "not a colour code"},
        {"missing text", head + "0 1*80 1*80\n" + marker, "between two '|'"},
        {"missing codes", head + "0 1*80 ||\n" + marker, "found 2 field(s)"},
        // Digits are ASCII digits: a superscript two passes str.isdigit() but is no count.
        {"superscript page number", "page \u00b2\n" + std::string(marker), "page3.page:1:"},
        {"superscript count", head + "0 1*\u00b2 1*80 ||\n" + marker, "page3.page:2: colour"},
        // Counts are bounded by the 80 columns before anything is built.
        {"huge count", head + "0 1*1000000000 1*80 ||\n" + marker, "a run of more than 80 codes"},
        {"enormous count", head + "0 1*80 1*" + std::string(40, '9') + " ||\n" + marker,
         "page3.page:2: font codes"},
        // A bare CR is a character of its line, not a line break.
        {"bare CR", head + "0 1*80 1*80 |a\rb|\n" + marker, "page3.page:2: character '\\r'"},
        {"line not UTF-8", head + blank + "0 1*80 1*80 |\xe9|\n" + marker,
         "page3.page:3: not UTF-8"},
        {"no end marker names the last line", head + blank + blank, "page3.page:3: page 3 has no"},
    };
    for (const Case& c : cases) {
        write(3, c.body);
        // An output left by an earlier case would make the last check fail for the wrong case.
        fs::remove(dir / "out.cpp");
        EXPECT_EQ(convert(), 1) << c.what;
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ": " << errors;
        EXPECT_FALSE(fs::exists(dir / "out.cpp")) << c.what;
    }
}

TEST_F(PageRecords, EveryPageMustBeGivenExactlyOnce) {
    // The page number comes from the line inside the file and not from the file name. Either file
    // for page 7 may be read first, so the message is checked only up to the name of the other
    // one.
    write(21, minimal_page(7));  // a second file for page 7
    EXPECT_EQ(convert(), 1);
    EXPECT_NE(errors.find(":2: page 7 is already given by "), std::string::npos) << errors;

    fs::remove(file(21));
    fs::remove(file(12));
    EXPECT_EQ(convert(), 1);
    EXPECT_NE(errors.find("no page file gives page(s) 12"), std::string::npos) << errors;
    // No one file lacks the page: the one line names the files that were read, and only those.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
    for (int page = 1; page <= 20; ++page) {
        // A name in the list is followed by a comma, or by a colon when it is the last. Page 12
        // was deleted, so its file is the only one that must not appear.
        const std::string name = file(page).string();
        const bool named = errors.find(name + ", ") != std::string::npos ||
                           errors.find(name + ": ") != std::string::npos;
        EXPECT_EQ(named, page != 12) << page << ": " << errors;
    }
}

TEST_F(PageRecords, EndMarkerMustLieWithinTheLinesThatAreScanned) {
    std::string body = "page 5\n";
    for (int line = 0; line < 4999; ++line) body += blank;
    write(5, body + marker);
    EXPECT_EQ(convert(), 0) << errors;
    write(5, body + blank + marker);
    EXPECT_EQ(convert(), 1);
    EXPECT_NE(errors.find("end marker on line 5000"), std::string::npos) << errors;
}

}  // namespace
