// Labels, buttons, speed buttons, memos, list boxes and progress bars.
#pragma once

#include "platform/gui/Controls.h"

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QToolButton;
class QTextEdit;
class QListWidget;
class QProgressBar;

namespace diradev {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Lines of text as memos and list boxes hold them.
class TStrings {
  public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    // Raises EListError outside 0..Count-1.
    virtual std::string Get(int index) const = 0;
    virtual void Add(const std::string& line) = 0;
    virtual void Clear() = 0;
    std::string operator[](int index) const { return Get(index); }
    // The lines, each followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, CR or LF; a final line break adds no empty line.
    void SetText(const std::string& text);
};

// A label: text drawn on its parent.
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout layout);
    // Sizes the label to its text: width and height, or only the height when
    // it wraps. A right-aligned label keeps its right edge.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    // A transparent label leaves its background unpainted.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    // "&" marks an accelerator and is not drawn; "&&" draws one "&".
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);
    // Recomputes the size now (AutoSize).
    void AdjustBounds();

    bool PaintsItself() const override { return true; }
    void Paint(QPainter& painter) override;

  protected:
    void FontChanged() override;
    void ColorChanged() override;

  private:
    struct TextLayout;
    QString DisplayText() const;
    int TextFlags() const;
    const QFont& PaintFont() const;
    // The caption shaped for this label's widget, with tabs expanded or
    // not; null when it cannot stand in for Qt's own text drawing.
    TextLayout* Laid(bool expandTabs);
    // Drops what was measured and shaped for the caption and font.
    void TextChanged();

    std::string m_caption;
    std::unique_ptr<TextLayout> m_text;
    mutable std::unique_ptr<QFont> m_paintFont;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_transparent = false;
    bool m_showAccelChar = true;
};

// A push button. Clicking it sets its form's modal result to ModalResult
// (when not 0) and runs OnClick.
class TButton : public TControl {
  public:
    explicit TButton(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    // Enter presses the default button unless another button has the focus.
    bool Default() const { return m_default; }
    void SetDefault(bool value);
    // Esc presses the cancel button.
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value) { m_cancel = value; }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    // Presses the button as a click would.
    void Click();

  protected:
    bool ClicksOnRelease() const override { return false; }

  private:
    QPushButton* Button() const;

    std::string m_caption;
    bool m_default = false;
    bool m_cancel = false;
    int m_modalResult = 0;
};

// A flat button that stays down; buttons with the same GroupIndex on one
// parent form a group of which one is down.
class TSpeedButton : public TControl {
  public:
    explicit TSpeedButton(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);
    bool Down() const { return m_down; }
    // Putting a grouped button down puts the others of its group up.
    void SetDown(bool down);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow) { m_allowAllUp = allow; }
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    void Click();

  protected:
    bool ClicksOnRelease() const override { return false; }

  private:
    QToolButton* Button() const;
    void SyncDown();

    std::string m_caption;
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    bool m_flat = false;
};

// A multi-line text box.
class TMemo : public TControl {
  public:
    explicit TMemo(TComponent* owner);

    TStrings& Lines() { return m_lines; }
    const TStrings& Lines() const { return m_lines; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    // A single-line frame by default; false draws none.
    bool Border() const { return m_border; }
    void SetBorder(bool border);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);

  protected:
    void ColorChanged() override;
    void FontChanged() override;
    bool ClicksOnRelease() const override { return false; }

  private:
    class MemoLines final : public TStrings {
      public:
        explicit MemoLines(TMemo& memo) : m_memo(memo) {}
        int Count() const override;
        std::string Get(int index) const override;
        void Add(const std::string& line) override;
        void Clear() override;

      private:
        std::vector<std::string> All() const;
        TMemo& m_memo;
    };
    QTextEdit* Edit() const;
    void ApplyAlignment();

    MemoLines m_lines{*this};
    TAlignment m_alignment = taLeftJustify;
    bool m_wordWrap = true;
    bool m_border = true;
    // An empty document holds either no line or one empty line.
    bool m_noLines = true;
};

// A list of lines to pick from.
class TListBox : public TControl {
  public:
    explicit TListBox(TComponent* owner);

    TStrings& Items() { return m_items; }
    const TStrings& Items() const { return m_items; }
    // -1 when no line is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);

  protected:
    void ColorChanged() override;
    bool ClicksOnRelease() const override { return false; }

  private:
    class BoxItems final : public TStrings {
      public:
        explicit BoxItems(TListBox& box) : m_box(box) {}
        int Count() const override;
        std::string Get(int index) const override;
        void Add(const std::string& line) override;
        void Clear() override;

      private:
        TListBox& m_box;
    };
    QListWidget* List() const;

    BoxItems m_items{*this};
};

// A progress bar; the position is kept within Min..Max.
class TProgressBar : public TControl {
  public:
    explicit TProgressBar(TComponent* owner);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);

  private:
    void Apply();
    QProgressBar* Bar() const;

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

} // namespace diradev
