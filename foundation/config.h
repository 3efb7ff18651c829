// The configuration store: the shared layer's settings in an XML document,
// read from "brconfig.xml" in the current directory when it exists and never
// written back, so changes live for the run only.
#pragma once

#include "core/Colour.h"
#include "core/Interface.h"
#include "foundation/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace diradev {

// What the store reads and sets on a form whose placement it keeps; forms
// implement it. The window state is its ordinal: 0 normal, 1 minimised,
// 2 maximised.
class TPlaceableForm {
  public:
    virtual std::string GetName() const = 0;
    virtual int32_t GetLeft() const = 0;
    virtual int32_t GetTop() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetWindowState() const = 0;
    virtual void SetLeft(int32_t value) = 0;
    virtual void SetTop(int32_t value) = 0;
    virtual void SetWidth(int32_t value) = 0;
    virtual void SetHeight(int32_t value) = 0;
    virtual void SetWindowState(int32_t value) = 0;

  protected:
    ~TPlaceableForm() = default;
};

struct TScreenSize {
    int32_t Width;
    int32_t Height;
};

// The program installs the size of the primary display; until it does, the
// screen counts as unbounded and restored placements are only kept on-screen
// at the top left.
void SetScreenSizeFunction(std::function<TScreenSize()> function);

// What the store asks of the game: the file's name, the faction and rank names
// that key the stored colours, and the colours and highlight mode used where
// none is stored. The store sits below the game, so the game installs it
// (StartGame); by is 0 for factions, 1 for ranks.
class TConfigGameFacts {
  public:
    virtual ~TConfigGameFacts() = default;
    virtual std::string ConfigFileName() = 0;
    virtual int32_t DefaultHighlightBy() = 0;
    virtual std::string HighlightName(int32_t by, uint8_t index) = 0;
    virtual TColour DefaultFontColour(int32_t by, uint8_t index) = 0;
    virtual TColour DefaultBackColour(int32_t by, uint8_t index) = 0;
};

// Without installed facts the file is "brconfig.xml", highlighting is by
// faction, and colours are black on white. An empty pointer removes them.
void InstallConfigGameFacts(std::shared_ptr<TConfigGameFacts> facts);

class IConfig : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{C427E029-3E64-4F29-BD54-E676AA433C2D}");

    virtual std::string GetDefaultInventory() = 0;
    virtual void SetDefaultInventory(const std::string& name) = 0;
    virtual std::string ReadString(const std::string& section, const std::string& key) = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // -1 when absent or not a number.
    virtual int32_t ReadInteger(const std::string& section, const std::string& key) = 0;
    virtual void WriteInteger(const std::string& section, const std::string& key,
                              int32_t value) = 0;
    virtual std::string GetLastArmy() = 0;
    virtual void SetLastArmy(const std::string& name) = 0;
    virtual std::string GetLastTrade() = 0;
    virtual void SetLastTrade(const std::string& name) = 0;
    virtual bool GetModified() = 0;
    virtual void SetModified(bool value) = 0;
    virtual int32_t GetHighlightBy() = 0;
    virtual void SetHighlightBy(int32_t value) = 0;
    virtual uint8_t GetStatType() = 0;
    virtual void SetStatType(uint8_t value) = 0;
    virtual void RestoreFormPlacement(TPlaceableForm& form) = 0;
    virtual void SaveFormPlacement(TPlaceableForm& form) = 0;
    virtual void Reload() = 0;
    virtual TConfig* GetConfigObject() = 0;
    // by: 0 faction, 1 rank, -1 the configured highlight mode.
    virtual TColour GetBackColour(int32_t index, int32_t by) = 0;
    virtual TColour GetFontColour(int32_t index, int32_t by) = 0;
};

// The one store of the process, created on the first call. A configuration
// file that cannot be read fails the call and leaves no store behind.
RefPtr<IConfig> GetConfig();

// Drops the process's store (at the end of the run; tests use it to start over).
void ReleaseConfig();

// Section and key names as stored: every character but 0-9, A-Z, a-z becomes "_".
std::string CleanConfigName(const std::string& name);

class TConfig final : public TInterfacedObject<IConfig> {
  public:
    // Takes over a parsed document; it must have a document element.
    explicit TConfig(std::unique_ptr<TtavXMLTree> document);

    std::string GetDefaultInventory() override;
    void SetDefaultInventory(const std::string& name) override;
    std::string ReadString(const std::string& section, const std::string& key) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    int32_t ReadInteger(const std::string& section, const std::string& key) override;
    void WriteInteger(const std::string& section, const std::string& key, int32_t value) override;
    std::string GetLastArmy() override;
    void SetLastArmy(const std::string& name) override;
    std::string GetLastTrade() override;
    void SetLastTrade(const std::string& name) override;
    bool GetModified() override { return m_modified; }
    void SetModified(bool value) override { m_modified = value; }
    int32_t GetHighlightBy() override;
    void SetHighlightBy(int32_t value) override;
    uint8_t GetStatType() override { return m_statType; }
    void SetStatType(uint8_t value) override;
    void RestoreFormPlacement(TPlaceableForm& form) override;
    void SaveFormPlacement(TPlaceableForm& form) override;
    void Reload() override;
    TConfig* GetConfigObject() override { return this; }
    TColour GetBackColour(int32_t index, int32_t by) override;
    TColour GetFontColour(int32_t index, int32_t by) override;

    // The whole document as text, for inspection.
    std::string AsXML();

  private:
    ~TConfig() override;

    std::string GetValue(const char* name);
    void SetValue(const char* name, const std::string& value);

    std::unique_ptr<TtavXMLTree> m_document;
    TtavXMLNode* m_root = nullptr;
    bool m_modified = false;
    uint8_t m_statType = 0;
};

} // namespace diradev
