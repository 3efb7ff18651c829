// What the card subcommands share: the application object over Qt, the game
// started as the saver starts it, and a way to bring the card to what its
// deferred refresh would show.
#pragma once

#include "card/formFigureStatsDef.h"
#include "game/FigureDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "tools/diradev-tool/GameArgs.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>

namespace diradev::tool {

// Separates the flags a subcommand knows from the shared options.
inline ToolArgs TakeFlags(const ToolArgs& args, std::initializer_list<const char*> known,
                          std::vector<std::string>& found) {
    ToolArgs rest;
    for (const auto& a : args) {
        bool taken = false;
        for (const char* k : known)
            if (a == k) {
                found.push_back(a);
                taken = true;
            }
        if (!taken)
            rest.push_back(a);
    }
    return rest;
}

inline bool Has(const std::vector<std::string>& flags, const char* flag) {
    for (const auto& f : flags)
        if (f == flag)
            return true;
    return false;
}

// Ends the process at once once a subcommand's work is done and written:
// freeing the card's controls, the game and Qt piece by piece takes longer
// than the system takes to reclaim the whole process. A sanitizer build
// returns instead and ends normally, so that its leak check still runs.
#if defined(__SANITIZE_ADDRESS__)
#define DIRADEV_TOOL_ENDS_NORMALLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define DIRADEV_TOOL_ENDS_NORMALLY 1
#endif
#endif
inline void EndProcessNow(int code) {
#ifndef DIRADEV_TOOL_ENDS_NORMALLY
    std::fflush(nullptr);
    std::_Exit(code);
#else
    (void)code;
#endif
}

class CardSession {
  public:
    // Without a display the offscreen platform stands in. A scale above 1
    // draws as on a screen of that device pixel ratio (Qt's high-DPI
    // scaling): layouts stay in pixels, pictures and text get more of them.
    explicit CardSession(bool needDisplay, int scale = 1) {
        if (!needDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (scale != 1)
            qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        m_app = std::make_unique<TApplication>(m_argc, m_argv);
    }
    ~CardSession() {
        if (m_card)
            m_card->Free();
        m_app.reset();
        StopGame();
    }
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    TApplication& App() { return *m_app; }

    // The figure of a number in the master list; an unknown number fails.
    // Called before the card is made, as the saver reads the list before its
    // card.
    static RefPtr<IFigure> Figure(const std::string& number) {
        RefPtr<IFigure> figure = ReadMasterList()->Find(number);
        if (!figure)
            throw Exception("Unknown figure number: " + number);
        return figure;
    }

    TformFigureStats& Card() {
        if (!m_card)
            m_card = TComponent::Create<TformFigureStats>(nullptr);
        return *m_card;
    }

    // Brings the card to what it shows once its deferred refresh (200 ms
    // after the last request) has run, without waiting for the delay: the
    // waiting refresh is taken at once and the queued events are handled.
    void Settle() {
        if (m_card)
            m_card->FlushPendingShow();
        m_app->ProcessMessages();
    }

  private:
    int m_argc = 1;
    char m_name[16] = "diradev-tool";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<TApplication> m_app;
    TformFigureStats* m_card = nullptr;
};

} // namespace diradev::tool
