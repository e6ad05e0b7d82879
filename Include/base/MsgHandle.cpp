/*
 * Shows message boxes through seam::ShowBox and formats log lines with a small printf subset of
 * its own. Every box overload funnels into Show; they differ only in the icon flag and in whether
 * text and caption come as C strings or string-table numbers. Logging runs Log, LogV, FormatLine,
 * Output. FormatLine walks the format, rebuilds each specifier with CleanSpecifier and formats one
 * argument at a time with snprintf into a Line capped at kLineSize - 1 bytes. Output sends the
 * line to the file, the debugger or the last-message buffer as the mode bits select. Once opened,
 * the log file stays open until SetLogPath or destruction.
 */
#include "Include/base/MsgHandle.h"

#include "Include/base/Seams.h"

#include "Include/base/ProgramDirectory.h"
#include "Include/win/ResourceSource.h"

#include <cstring>

namespace {

const UINT kInformation = MB_ICONINFORMATION;  // 0x40
const UINT kWarning = MB_ICONEXCLAMATION;      // 0x30
const UINT kError = MB_ICONHAND;               // 0x10
const UINT kQuestion = MB_ICONQUESTION;        // 0x20

// How far after a "%" the conversion character is looked for.
const size_t kSpecifierReach = 127;
// Width and precision taken from a specifier are capped to the line size.
const unsigned kMaxField = static_cast<unsigned>(MsgHandle::kLineSize - 1);

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// Caption 0 skips the string-table lookup.
std::string Caption(UINT number) { return number == 0 ? std::string() : LoadResString(number); }

// '\0' is excluded because strchr would find the terminator of its own string.
bool IsConversion(char c) { return c != '\0' && std::strchr("%cdiouxXeEfFgGsSpnDT", c) != nullptr; }

// The line under construction; never grows beyond kLineSize - 1 bytes.
class Line {
public:
    void Append(const char* text, size_t length) {
        // Size never passes kLineSize - 1, so room cannot wrap. With 2045 bytes held, room is 2
        // and Append("abcd") adds "ab".
        size_t room = MsgHandle::kLineSize - 1 - m_text.size();
        m_text.append(text, length < room ? length : room);
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
    void Append(char c) { Append(&c, 1); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Rebuilds a specifier from its flags, width and precision only; length
// modifiers, "*" and other characters are dropped so that the argument is
// always read with the type its conversion character names.
std::string CleanSpecifier(const char* begin, const char* end, char conversion) {
    std::string flags;
    unsigned width = 0;
    bool hasWidth = false;
    unsigned precision = 0;
    bool hasPrecision = false;
    bool inPrecision = false;
    // Example: the text "-08.3l" before 'd' gives flags "-0", width 8 and precision 3, drops 'l',
    // and returns "%-08.3d".
    for (const char* p = begin; p < end; ++p) {
        char c = *p;
        if (c == '.') {
            inPrecision = true;
            hasPrecision = true;
        } else if (c >= '0' && c <= '9') {
            unsigned& field = inPrecision ? precision : width;
            // A 0 before any width digit is the zero flag: "010" gives flag 0 and width 10.
            if (!inPrecision && !hasWidth && c == '0') {
                if (flags.find('0') == std::string::npos) flags += '0';
                continue;
            }
            if (!inPrecision) hasWidth = true;
            field = field * 10 + static_cast<unsigned>(c - '0');
            // Capped at kMaxField, so "%99999d" is rebuilt with width 2047.
            if (field > kMaxField) field = kMaxField;
        } else if (!inPrecision && !hasWidth && std::strchr("-+ #", c)) {
            if (flags.find(c) == std::string::npos) flags += c;
        }
    }
    std::string spec = "%" + flags;
    if (hasWidth) spec += std::to_string(width);
    if (hasPrecision) spec += "." + std::to_string(precision);
    spec += conversion;
    return spec;
}

template <typename T>
void AppendFormatted(Line& line, const std::string& spec, T value) {
    // Enough for any double at the capped width and precision.
    char buffer[4096];
    int n = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    // A negative result is a formatting error and adds nothing. A longer result is clamped to what
    // the buffer holds.
    if (n < 0) return;
    size_t length = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1;
    line.Append(buffer, length);
}

}  // namespace

MsgHandle::MsgHandle(HWND owner)
    : m_owner(owner), m_logPath(ProgramDirectory() + "Log.txt"), m_mode(kToDebugger), m_file(nullptr) {}

MsgHandle::~MsgHandle() {
    if (m_file) std::fclose(m_file);
}

int MsgHandle::Show(const std::string& text, const std::string& caption, UINT type) {
    return seam::ShowBox(m_owner, text.c_str(), caption.c_str(), type);
}

int MsgHandle::Information(const char* text, const char* caption) {
    return Show(Text(text), Text(caption), MB_OK | kInformation);
}
int MsgHandle::Information(const char* text, UINT caption) {
    return Show(Text(text), Caption(caption), MB_OK | kInformation);
}
int MsgHandle::Information(UINT text, const char* caption) {
    return Show(LoadResString(text), Text(caption), MB_OK | kInformation);
}
int MsgHandle::Information(UINT text, UINT caption) {
    return Show(LoadResString(text), Caption(caption), MB_OK | kInformation);
}

int MsgHandle::Warning(const char* text, const char* caption) {
    return Show(Text(text), Text(caption), MB_OK | kWarning);
}
int MsgHandle::Warning(const char* text, UINT caption) { return Show(Text(text), Caption(caption), MB_OK | kWarning); }
int MsgHandle::Warning(UINT text, const char* caption) {
    return Show(LoadResString(text), Text(caption), MB_OK | kWarning);
}
int MsgHandle::Warning(UINT text, UINT caption) {
    return Show(LoadResString(text), Caption(caption), MB_OK | kWarning);
}

int MsgHandle::Error(const char* text, const char* caption) { return Show(Text(text), Text(caption), MB_OK | kError); }
int MsgHandle::Error(const char* text, UINT caption) { return Show(Text(text), Caption(caption), MB_OK | kError); }
int MsgHandle::Error(UINT text, const char* caption) {
    return Show(LoadResString(text), Text(caption), MB_OK | kError);
}
int MsgHandle::Error(UINT text, UINT caption) { return Show(LoadResString(text), Caption(caption), MB_OK | kError); }

int MsgHandle::Question(const char* text, const char* caption, UINT buttons) {
    // The caller's buttons are combined with the question icon.
    return Show(Text(text), Text(caption), buttons | kQuestion);
}
int MsgHandle::Question(const char* text, UINT caption, UINT buttons) {
    return Show(Text(text), Caption(caption), buttons | kQuestion);
}
int MsgHandle::Question(UINT text, const char* caption, UINT buttons) {
    return Show(LoadResString(text), Text(caption), buttons | kQuestion);
}
int MsgHandle::Question(UINT text, UINT caption, UINT buttons) {
    return Show(LoadResString(text), Caption(caption), buttons | kQuestion);
}

std::string MsgHandle::SystemText(DWORD error) {
    char text[512] = "";
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                               sizeof(text), nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) text[--n] = '\0';
    // After the trim, n of 0 means the system has no text, so code 5 reads "error 5".
    if (n == 0) return "error " + std::to_string(error);
    return text;
}

std::string MsgHandle::UnwrittenFile(const std::string& text, const std::string& path, DWORD error) {
    return text + "\n" + path + "\n" + SystemText(error);
}

void MsgHandle::Debug(const char* text) {
    // Debug ignores the log mode: it always writes to the debugger and always shows a box.
    std::string t = Text(text);
    seam::DebugOutput(t.c_str());
    Information(t.c_str(), "Debug");
}

void MsgHandle::Debug(UINT text) {
    std::string t = LoadResString(text);
    seam::DebugOutput(t.c_str());
    Information(t.c_str(), "Debug");
}

void MsgHandle::SetLogPath(const std::string& path) {
    // Closing here makes the next file output open the new path.
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_logPath = path;
}

void MsgHandle::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(format, args);
    va_end(args);
}

void MsgHandle::LogV(const char* format, va_list args) {
    SYSTEMTIME now;
    // The time is taken once, so every D and T in a line agree.
    GetLocalTime(&now);
    Output(FormatLine(now, format, args));
}

std::string MsgHandle::FormatLine(const SYSTEMTIME& now, const char* format, va_list args) {
    Line line;
    // A null format gives an empty line, which LogV still passes to Output.
    if (!format) return std::string();
    va_list ap;
    // Reads from a copy of the list, which is ended before returning.
    va_copy(ap, args);
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            line.Append(*p++);
            continue;
        }
        // The conversion character: the first one within reach.
        const char* conv = nullptr;
        // The search stops at the end of the text, so "%5" at the end has no conversion and is
        // copied as "%5".
        for (size_t i = 1; i <= kSpecifierReach && p[i]; ++i) {
            if (IsConversion(p[i])) {
                conv = p + i;
                break;
            }
        }
        if (!conv) {
            // No conversion in reach: the "%" stands for itself.
            line.Append(*p++);
            continue;
        }
        const char c = *conv;
        switch (c) {
        // Characters before the conversion are consumed without effect here, so "%-5%" also gives
        // "%".
        case '%': line.Append('%'); break;
        case 'c':
            AppendFormatted(line, CleanSpecifier(p + 1, conv, c),
                            static_cast<int>(static_cast<unsigned char>(va_arg(ap, int))));
            break;
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X': AppendFormatted(line, CleanSpecifier(p + 1, conv, c), va_arg(ap, int)); break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G': AppendFormatted(line, CleanSpecifier(p + 1, conv, c), va_arg(ap, double)); break;
        case 's':
        case 'S': {
            // S reads a narrow string exactly as s does; flags and width are not applied.
            const char* s = va_arg(ap, const char*);
            line.Append(s ? s : "(null)");
            break;
        }
        case 'p': AppendFormatted(line, CleanSpecifier(p + 1, conv, c), va_arg(ap, void*)); break;
        case 'n':
            // Takes its argument like "p" but writes nothing, neither to the
            // line nor through the argument.
            (void)va_arg(ap, void*);
            break;
        case 'D': {
            char date[16];
            // A four-digit year, with month and day padded to two digits.
            std::snprintf(date, sizeof date, "%04u/%02u/%02u", now.wYear, now.wMonth, now.wDay);
            line.Append(date);
            break;
        }
        case 'T': {
            char time[16];
            std::snprintf(time, sizeof time, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
            line.Append(time);
            break;
        }
        default: break;
        }
        // Everything up to the conversion character is consumed, so a length modifier such as the
        // 'l' in "%ld" is skipped.
        p = conv + 1;
    }
    va_end(ap);
    return line.Text();
}

void MsgHandle::Output(const std::string& line) {
    if (m_mode & kToFile) {
        // Binary append adds no line breaks and no CR translation. When opening fails, the line is
        // lost and the next output tries again.
        if (!m_file) m_file = std::fopen(m_logPath.c_str(), "ab");
        if (m_file) {
            std::fwrite(line.data(), 1, line.size(), m_file);
            std::fflush(m_file);
        }
    }
    if (m_mode & kToDebugger) seam::DebugOutput(line.c_str());
    // Each line replaces the last message rather than adding to it.
    if (m_mode & kToLastMessage) m_lastMessage = line;
}
