// Writes the Linux resource table (src/platform/gtk/linux_resource_table.h) as one C++
// source: the "PNG" pictures, the icons, the string table and the menus of resources/.
//
//   quentessal-resource-embed --output table.cpp --strings strings.txt --menus menus.txt
//                             [--png ID=FILE]... [--png2x ID=FILE]... [--icon ID=FILE]...
//
// --png2x names the pictures of the 2x set (for screens of device scale 2).
//
// strings.txt: one "ID<tab>text" per line. menus.txt: "menu ID", "popup CAPTION",
// "item COMMAND TEXT" and "separator" lines. Both are UTF-8; "#" starts a comment line.
// Any error (missing file, bad line, bad UTF-8) ends the tool with a message and status 1,
// so the build stops instead of embedding something else.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Blob {
    int id;
    std::string path;
};

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

int ParseId(const std::string& text, const std::string& where) {
    std::size_t used = 0;
    int id = 0;
    try {
        id = std::stoi(text, &used);
    } catch (const std::exception&) {
        Fail(where + ": not a number: " + text);
    }
    if (used != text.size() || id < 0 || id > 65535)
        Fail(where + ": bad id: " + text);
    return id;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        lines.push_back(line);
    }
    return lines;
}

// A UTF-8 text as a wide string literal, every character outside printable ASCII as a
// universal character name.
std::string WideLiteral(const std::string& utf8, const std::string& where) {
    std::string out = "L\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, extra = 3;
        } else {
            Fail(where + ": bad UTF-8");
        }
        if (extra > 0 && i + extra >= utf8.size())
            Fail(where + ": truncated UTF-8");
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
                Fail(where + ": bad UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        i += 1 + extra;
        if (cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\' && cp != '?') {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            Fail(where + ": control or invalid character");
        } else if (cp < 0xA0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(cp));
            out += buf;
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(cp));
            out += buf;
        }
    }
    return out + "\"";
}

void WriteBytes(std::ostream& out, const std::string& name, const std::string& bytes) {
    out << "alignas(16) const unsigned char " << name << "[] = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i]))
            << (i % 24 == 23 ? ",\n" : ",");
    }
    out << "0};\n";
}

void WriteBlobs(std::ostream& out, const char* table, const char* count, const char* prefix,
                const std::vector<Blob>& blobs) {
    for (const Blob& b : blobs)
        WriteBytes(out, prefix + std::to_string(b.id), ReadFile(b.path));
    out << "}  // namespace\n\nconst Blob " << table << "[] = {\n";
    for (const Blob& b : blobs) {
        const std::string name = prefix + std::to_string(b.id);
        out << "    {" << b.id << ", " << name << ", sizeof " << name << " - 1},\n";
    }
    if (blobs.empty())
        out << "    {0, nullptr, 0},\n";
    out << "};\nconst std::size_t " << count << " = " << blobs.size() << ";\n\nnamespace {\n";
}

Blob ParseBlob(const std::string& arg) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos)
        Fail("expected ID=FILE: " + arg);
    return Blob{ParseId(arg.substr(0, eq), arg), arg.substr(eq + 1)};
}

int Run(int argc, char** argv) {
    std::string output, strings, menus;
    std::vector<Blob> pngs, pngs2x, icons;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            Fail("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--output") {
            output = value;
        } else if (flag == "--strings") {
            strings = value;
        } else if (flag == "--menus") {
            menus = value;
        } else if (flag == "--png") {
            pngs.push_back(ParseBlob(value));
        } else if (flag == "--png2x") {
            pngs2x.push_back(ParseBlob(value));
        } else if (flag == "--icon") {
            icons.push_back(ParseBlob(value));
        } else {
            Fail("unknown option " + flag);
        }
    }
    if (output.empty() || strings.empty() || menus.empty())
        Fail("--output, --strings and --menus are required");

    std::ostringstream out;
    out << "// Generated by tools/resource-embed from resources/. Do not edit.\n"
           "#include \"platform/gtk/linux_resource_table.h\"\n\n"
           "namespace gtkbackend::embedded {\nnamespace {\n";
    WriteBlobs(out, "kPngs", "kPngCount", "png_", pngs);
    WriteBlobs(out, "kPngs2x", "kPng2xCount", "png2x_", pngs2x);
    WriteBlobs(out, "kIcons", "kIconCount", "icon_", icons);
    out << "}  // namespace\n\nconst Text kTexts[] = {\n";
    std::size_t textCount = 0;
    for (const std::string& line : Lines(strings)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            Fail(strings + ": expected ID<tab>text: " + line);
        out << "    {" << ParseId(line.substr(0, tab), strings) << ", "
            << WideLiteral(line.substr(tab + 1), strings) << "},\n";
        ++textCount;
    }
    if (textCount == 0)
        out << "    {0, L\"\"},\n";
    out << "};\nconst std::size_t kTextCount = " << textCount
        << ";\n\nconst MenuRow kMenuRows[] = {\n";
    std::size_t rowCount = 0;
    int menu = -1;
    bool inPopup = false;
    for (const std::string& line : Lines(menus)) {
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "menu") {
            menu = ParseId(rest, menus);
            inPopup = false;
            continue;
        }
        if (menu < 0)
            Fail(menus + ": a row before the first menu: " + line);
        if (word == "popup") {
            out << "    {" << menu << ", true, 0, " << WideLiteral(rest, menus) << "},\n";
            inPopup = true;
        } else if (!inPopup) {
            Fail(menus + ": an item outside a pop-up: " + line);
        } else if (word == "separator") {
            out << "    {" << menu << ", false, 0, L\"\"},\n";
        } else if (word == "item") {
            const std::size_t gap = rest.find(' ');
            if (gap == std::string::npos)
                Fail(menus + ": expected item COMMAND TEXT: " + line);
            out << "    {" << menu << ", false, " << ParseId(rest.substr(0, gap), menus) << ", "
                << WideLiteral(rest.substr(gap + 1), menus) << "},\n";
        } else {
            Fail(menus + ": unknown row: " + line);
        }
        ++rowCount;
    }
    if (rowCount == 0)
        out << "    {0, false, 0, L\"\"},\n";
    out << "};\nconst std::size_t kMenuRowCount = " << rowCount << ";\n\n"
        << "}  // namespace gtkbackend::embedded\n";

    // Write beside the target and rename, so an interrupted run leaves no half table.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file)
            Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0)
        Fail("cannot rename to " + output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quentessal-resource-embed: %s\n", e.what());
        return 1;
    }
}
