// The form framework's classes by name, for headers that only pass them along.
#pragma once

namespace diradev {

class TApplication;
class TApplicationEvents;
class TBevel;
class TBitmap;
class TButton;
class TCanvas;
class TComponent;
class TControl;
class TFont;
class TForeignWindow;
class TForm;
class TImage;
class TJpegImage;
class TLabel;
class TListBox;
class TMemo;
struct TMsg;
class TOutputCovers;
class TPaintBox;
class TPicture;
class TProgressBar;
class TSpeedButton;
class TStrings;
class TTimer;
class TWinControl;

} // namespace diradev
