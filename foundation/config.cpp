/*
 * Keeps one configuration document in memory and serves settings from it as text, integers,
 * colours and form placements. GetConfig builds the store on first use, from the file or from
 * built-in defaults, and hands out the same object until ReleaseConfig. Reads and writes go
 * through the document element, with sectioned settings stored two levels deep under cleaned
 * names. The file name, the default colours and the screen size come from installed hooks, so the
 * game facts must be in place before the first GetConfig if they are to choose the file.
 */
#include "foundation/config.h"

#include "core/Checked.h"
#include "core/Exception.h"
#include "core/IntText.h"
#include "foundation/tavXMLTree.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace diradev {

namespace {

RefPtr<IConfig> SharedConfig;
std::function<TScreenSize()> g_screenSize;

// A stored colour: red + 256 * green + 65536 * blue. Anything outside 24 bits
// counts as not stored.
bool StoredColour(int32_t value, TColour& colour) {
    // The -1 that ReadInteger gives for an absent entry fails here too, so missing and malformed
    // colours both lead to the caller's default. 65280 (256 * 255) passes as pure green; 16777216
    // is one too large.
    if (value < 0 || value > 0xFFFFFF)
        return false;
    colour = TColour::FromColourValue(static_cast<uint32_t>(value));
    return true;
}

std::shared_ptr<TConfigGameFacts>& GameFacts() {
    // A function-local static is built on first use, so facts can be installed however early; the
    // reference returned lets the installer replace the pointer itself.
    static std::shared_ptr<TConfigGameFacts> facts;
    return facts;
}

std::string ConfigFileName() {
    return GameFacts() ? GameFacts()->ConfigFileName() : "brconfig.xml";
}

// Anything under the name counts, so that a folder or a FIFO there is an
// error rather than a store from the defaults.
bool Present(const std::string& name) {
    std::error_code ec;
    // With an error code the test returns false instead of throwing, so a name that cannot be
    // examined counts as absent.
    return std::filesystem::exists(name, ec);
}

std::unique_ptr<TtavXMLTree> DefaultDocument() {
    auto tree = TtavXMLTree::CreateFromText("<config/>");
    TtavXMLNode* root = tree->FirstChild();
    root->ForceChild("defaultinventory")->SetValue("myinventory.xml");
    root->ForceChild("lastarmy")->SetValue("myarmy.xml");
    return tree;
}

// The stored file as the tree reads files, but for a leading XML declaration:
// a file saved from an XML editor starts with one, and read as it stands it
// would become the document element, hiding every setting under it.
std::unique_ptr<TtavXMLTree> ReadDocument(const std::string& fileName) {
    std::string text = ReadFile(fileName);
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && text.compare(start, 5, "<?xml") == 0) {
        const size_t end = text.find("?>", start + 5);
        // An unterminated declaration is left in place for the parser to judge; otherwise the cut
        // also takes the white space before it.
        if (end != std::string::npos)
            text.erase(0, end + 2);
    }
    // What is wrong in the file names it: a user must learn which file to
    // mend (the reader's own messages cannot say).
    try {
        return TtavXMLTree::CreateFromFileText(std::move(text));
    } catch (const EListError& error) {
        // Each handler rethrows its own class, so callers can still tell the two kinds of error
        // apart.
        throw EListError(fileName + ": " + error.what());
    } catch (const ERangeError& error) {
        throw ERangeError(fileName + ": " + error.what());
    }
}

// The pointer returned belongs to the tree and is valid only as long as the tree lives.
TtavXMLNode* DocumentElement(TtavXMLTree& tree, const std::string& fileName) {
    TtavXMLNode* root = tree.FirstChild();
    if (!root)
        throw EParseError("The configuration file " + fileName + " has no document element");
    return root;
}

} // namespace

void InstallConfigGameFacts(std::shared_ptr<TConfigGameFacts> facts) {
    // A store that already exists keeps its document, but its next Reload asks the new facts for
    // the file name.
    GameFacts() = std::move(facts);
}

void SetScreenSizeFunction(std::function<TScreenSize()> function) {
    g_screenSize = std::move(function);
}

// Replacement is byte by byte, so the length stays the same and different names can meet: "a-b"
// and "a b" both become "a_b".
std::string CleanConfigName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!keep)
            c = '_';
    }
    return out;
}

RefPtr<IConfig> GetConfig() {
    if (SharedConfig)
        return SharedConfig;
    bool modified = false;
    std::string fileName = ConfigFileName();
    std::unique_ptr<TtavXMLTree> document;
    if (Present(fileName)) {
        document = ReadDocument(fileName);
        // Called only for its check: an empty document throws here, before SharedConfig is set, so
        // a later call starts afresh.
        DocumentElement(*document, fileName);
    } else {
        document = DefaultDocument();
        modified = true;
    }
    // A stored configuration of another version would be upgraded on a copy
    // that never reaches the store; only the flag says an upgrade was due.
    if (document->FirstChild()->GetChildValue("version").AsString() != "4")
        modified = true;
    RefPtr<IConfig> config = MakeRef<TConfig>(std::move(document));
    SharedConfig = config;
    config->SetModified(modified);
    return config;
}

void ReleaseConfig() {
    // Gives up only this reference; a caller still holding the old store keeps it, while the next
    // GetConfig builds another.
    SharedConfig.reset();
}

TConfig::TConfig(std::unique_ptr<TtavXMLTree> document) : m_document(std::move(document)) {
    // Must come before the read below, which goes through m_root.
    m_root = DocumentElement(*m_document, ConfigFileName());
    // Only the low byte is kept: an absent entry reads as -1 and becomes 255, and 259 becomes 3.
    m_statType =
        static_cast<uint8_t>(static_cast<uint32_t>(ReadInteger("main", "stattype")) & 0xFF);
}

TConfig::~TConfig() = default;

std::string TConfig::AsXML() {
    return m_root->AsXML();
}

std::string TConfig::GetValue(const char* name) {
    return m_root->GetChildValue(name).AsString();
}

void TConfig::SetValue(const char* name, const std::string& value) {
    m_root->ForceChild(name)->SetValue(value);
}

std::string TConfig::GetDefaultInventory() {
    return GetValue("defaultinventory");
}
void TConfig::SetDefaultInventory(const std::string& name) {
    SetValue("defaultinventory", name);
}
std::string TConfig::GetLastArmy() {
    return GetValue("lastarmy");
}
void TConfig::SetLastArmy(const std::string& name) {
    SetValue("lastarmy", name);
}
std::string TConfig::GetLastTrade() {
    return GetValue("lasttrade");
}
void TConfig::SetLastTrade(const std::string& name) {
    SetValue("lasttrade", name);
}

std::string TConfig::ReadString(const std::string& section, const std::string& key) {
    // Cleans both names just as WriteString does; otherwise a value written under "my form" would
    // not be found again.
    return m_root->GetPathValue({CleanConfigName(section), CleanConfigName(key)}).AsString();
}

void TConfig::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    m_root->ForceChild(CleanConfigName(section))->ForceChild(CleanConfigName(key))->SetValue(value);
}

int32_t TConfig::ReadInteger(const std::string& section, const std::string& key) {
    return StrToIntDef(ReadString(section, key), -1);
}

void TConfig::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

int32_t TConfig::GetHighlightBy() {
    int32_t by = ReadInteger("preferences", "highlightby");
    // -1 stands for "not stored", so writing -1 brings the default back. Other values pass
    // unchecked, and the colour getters deal with modes besides 0 and 1.
    if (by == -1)
        return GameFacts() ? GameFacts()->DefaultHighlightBy() : 0;
    return by;
}

void TConfig::SetHighlightBy(int32_t value) {
    WriteInteger("preferences", "highlightby", value);
}

void TConfig::SetStatType(uint8_t value) {
    // GetStatType answers from this field and not from the document, so both must be set together.
    m_statType = value;
    WriteInteger("main", "stattype", value);
}

void TConfig::SaveFormPlacement(TPlaceableForm& form) {
    std::string name = form.GetName();
    // The name becomes the section, so it is checked before anything is written.
    if (name.empty())
        throw Exception("unnamed form!");
    WriteInteger(name, "LEFT", form.GetLeft());
    WriteInteger(name, "WIDTH", form.GetWidth());
    WriteInteger(name, "TOP", form.GetTop());
    WriteInteger(name, "HEIGHT", form.GetHeight());
    WriteInteger(name, "WINDOWSTATE", form.GetWindowState());
}

void TConfig::RestoreFormPlacement(TPlaceableForm& form) {
    std::string section = form.GetName();
    auto read = [&](const char* key, int32_t current) {
        // Reads the text rather than using ReadInteger, whose -1 could be a real coordinate; each
        // missing or unreadable key separately keeps the form's current value.
        return StrToIntDef(ReadString(section, key), current);
    };
    // 64 bits keep left + width from overflowing, as it could in 32 bits when the screen counts as
    // unbounded.
    int64_t left = read("LEFT", form.GetLeft());
    int64_t width = read("WIDTH", form.GetWidth());
    int64_t top = read("TOP", form.GetTop());
    int64_t height = read("HEIGHT", form.GetHeight());

    int64_t screenWidth = std::numeric_limits<int32_t>::max();
    int64_t screenHeight = std::numeric_limits<int32_t>::max();
    if (g_screenSize) {
        TScreenSize size = g_screenSize();
        screenWidth = size.Width;
        screenHeight = size.Height;
    }
    left = std::max<int64_t>(0, left);
    // Width is cut to the screen first, so that pulling left back cannot make it negative. On a
    // screen 1024 wide, left 900 and width 300 end at 1200, so left becomes 724; width 1500
    // becomes 1024 with left 0.
    width = std::min(width, screenWidth);
    if (screenWidth < left + width)
        left = screenWidth - width;
    top = std::max<int64_t>(0, top);
    height = std::min(height, screenHeight);
    if (screenHeight < top + height)
        top = screenHeight - height;

    // A stored state that names no window state restores the normal one.
    int32_t state = read("WINDOWSTATE", 0);
    if (state < 0 || state > 2)
        state = 0;

    form.SetLeft(CheckedCast<int32_t>(left));
    form.SetTop(CheckedCast<int32_t>(top));
    form.SetWidth(CheckedCast<int32_t>(width));
    form.SetHeight(CheckedCast<int32_t>(height));
    form.SetWindowState(state);
}

void TConfig::Reload() {
    // Parse into a new document first, so that a failure keeps the store whole.
    std::string fileName = ConfigFileName();
    auto document = ReadDocument(fileName);
    // Fetched before the swap because it throws on an empty document. Moving the owning pointer
    // leaves the nodes where they are, so root stays valid, while the old m_root dies with the old
    // document.
    TtavXMLNode* root = DocumentElement(*document, fileName);
    m_document = std::move(document);
    m_root = root;
}

TColour TConfig::GetFontColour(int32_t index, int32_t by) {
    if (by == -1)
        by = GetHighlightBy();
    const auto& facts = GameFacts();
    // Without facts there are no names to build a key from, so stored colours are not consulted
    // either.
    if ((by != 0 && by != 1) || !facts)
        return colourBlack;
    uint8_t i = CheckedCast<uint8_t>(index);
    TColour colour;
    // ReadInteger cleans the key, so the dash is stored as an underscore, as are any spaces in the
    // highlight name.
    if (StoredColour(ReadInteger("preferences", "cbforeground-" + facts->HighlightName(by, i)),
                     colour))
        return colour;
    return facts->DefaultFontColour(by, i);
}

// Follows the same steps as GetFontColour, with its own key prefix and white as the fallback.
TColour TConfig::GetBackColour(int32_t index, int32_t by) {
    if (by == -1)
        by = GetHighlightBy();
    const auto& facts = GameFacts();
    if ((by != 0 && by != 1) || !facts)
        return colourWhite;
    uint8_t i = CheckedCast<uint8_t>(index);
    TColour colour;
    if (StoredColour(ReadInteger("preferences", "cbbackground-" + facts->HighlightName(by, i)),
                     colour))
        return colour;
    return facts->DefaultBackColour(by, i);
}

} // namespace diradev
