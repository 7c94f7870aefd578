/*
 * Lets the user edit the upper and lower level of one scale key beside a live picture of it, with
 * two smaller dialogs for a key font and a zoom percentage. The main dialog owns the model: its
 * controls pass edits to it, then either refresh the controls from it or just repaint the preview,
 * which reads the same model by reference. Most controls are not members but are looked up by the
 * ids given in Build, so that must run before anything else touches them. On OK the model decides
 * whether the dialog may close, while the font and zoom dialogs check their own input and keep the
 * result for the caller to read.
 */
#include "datamanager/ui/KeyTemplateDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "datamanager/DmMessages.h"
#include "datamanager/KbdDraw.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/KeyText.h"
#include "scaletables/ScaleSettings.h"
#include "datamanager/ui/PainterTwipSink.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "labelmodel/ui/PainterDrawSink.h"

namespace datamanager::ui {

namespace fui = framework::ui;

namespace {
// Control ids by level: [0] upper, [1] lower.
struct LevelIds {
  int type, data, select, desc, copy, text, left, center, right, colour, font;
};
// The row order must match kLevels and Slot: row 0 serves level 1 (upper) and row 1 serves level 0
// (lower).
constexpr LevelIds kIds[2] = {{1094, 1095, 3, 1038, 5, 1153, 1147, 1148, 1149, 1142, 1144},
                              {1096, 1097, 4, 1039, 6, 1154, 1150, 1151, 1152, 1007, 1008}};
// The model numbers levels the other way round from the tables here, so a table index i must go
// through kLevels before it reaches the model.
constexpr int kLevels[2] = {1, 0};
// Inverse of kLevels: level 1 gives slot 0 and level 0 gives slot 1. Using a level directly as an
// index would swap upper and lower.
constexpr size_t Slot(int level) { return level ? 0 : 1; }

// Key texts are bytes in the code page of the key's own character set, so each key needs its own
// conversion before Qt can draw it.
framework::CodePage PageOf(const CKeyDataRec& k) {
  return labelmodel::ui::PainterDrawSink::PageOfCharSet(k.Data()[CKeyDataRec::kCharSet]);
}
}  // namespace

// --- preview -------------------------------------------------------------------------------

KeyPreview::KeyPreview(const KeyTemplateModel& model, int32_t w, int32_t h, QWidget* parent)
    : QWidget(parent), model_(model), widthTwips_(std::max(1, w)), heightTwips_(std::max(1, h)) {
  fui::Dialog::SetId(*this, 1146);
}

QSize KeyPreview::sizeHint() const {
  // 70 x 70 dialog units.
  const QFontMetrics m(font());
  // A horizontal dialog unit is a quarter of the average character width, a vertical one an eighth
  // of the font height. With a width of 6 and a height of 16 this gives 70 * 6 / 4 + 4 = 109 by 70
  // * 16 / 8 + 4 = 144 pixels; the extra 4 leave a small margin round the face.
  return QSize(70 * m.averageCharWidth() / 4 + 4, 70 * m.height() / 8 + 4);
}

// Fits the key into a box at one scale for both directions, so its proportions survive, and
// centres it in the widget.
QRect KeyPreview::FaceRect() const {
  // Link 1 joins the key to its right neighbour and doubles the width; link 2 joins it to the one
  // below and doubles the height. The link is read from the upper record only.
  const uint16_t link = GetLinkKey(model_.Key(1));
  const double w = double(widthTwips_) * (link == 1 ? 2 : 1);
  const double h = double(heightTwips_) * (link == 2 ? 2 : 1);
  const QFontMetrics m(font());
  const double boxW = 70.0 * m.averageCharWidth() / 4;
  // A single key gets half the box height, so that a joined key has room to look larger.
  const double boxH = (link ? 70.0 : 35.0) * m.height() / 8;
  // The tighter direction sets the scale. A single key of 840 x 420 twips in a box of 105 x 70
  // pixels gives min(0.125, 0.167) = 0.125, so a face of 105 x 52. The constructor keeps both twip
  // sizes at 1 or more, so neither division is by zero.
  const double s = std::min(boxW / w, boxH / h);
  const int fw = std::max(1, int(w * s)), fh = std::max(1, int(h * s));
  return QRect((width() - fw) / 2, (height() - fh) / 2, fw, fh);
}

// Paints the background first, then the split line, then the texts on top. The model is read
// afresh on each paint, so a caller only has to call update() after a change.
void KeyPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const CKeyDataRec& upper = model_.Key(1);
  const CKeyDataRec& lower = model_.Key(0);
  const QRect face = FaceRect();
  const bool split = GetKeyFlag(upper, CKeyDataRec::kSplitKey);
  // Row mid belongs to the lower half. A face 52 high with its top at 46 has mid 72: the upper
  // half covers rows 46 to 71 and the lower one 72 to 97.
  const int mid = face.top() + face.height() / 2;
  if (split) {
    p.fillRect(QRect(face.left(), face.top(), face.width(), mid - face.top()), ToQColor(GetBkgColor(upper)));
    // QRect::bottom() is the last row inside the rectangle, so the height needs the + 1; without
    // it the lowest row would stay unpainted.
    p.fillRect(QRect(face.left(), mid, face.width(), face.bottom() + 1 - mid), ToQColor(GetBkgColor(lower)));
    if (GetKeyFlag(upper, CKeyDataRec::kDrawSplit)) {
      p.setPen(Qt::black);
      p.drawLine(face.left(), mid, face.right(), mid);
    }
  } else {
    p.fillRect(face, ToQColor(GetBkgColor(upper)));
  }
  // Pixels per twip of the key's height.
  const uint16_t link = GetLinkKey(upper);
  // The height is doubled for link 2 just as in FaceRect; otherwise the text of a key joined
  // downwards would come out twice too large.
  const double scale = double(face.height()) / (double(heightTwips_) * (link == 2 ? 2 : 1));
  auto drawText = [&](const CKeyDataRec& key, int top, int bottom) {
    const std::string text = key.GetKeyText();
    if (text.empty()) return;
    QFont font = PainterTwipSink::MakeFont(KeyFont(key));
    // A point is 20 twips, so size 12 at a scale of 0.125 gives 12 * 20 * 0.125 = 30 pixels. The
    // lower bound of 1 is there because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(20.0 * GetFontSize(key) * scale))));
    const framework::CodePage cp = PageOf(key);
    const QFontMetricsF m(font);
    // Measures in pixels although the result type speaks of twips; the wrap width and the
    // rectangle below are in pixels too, so the units agree. An empty line is 0 wide but keeps the
    // full line height, so blank lines still take up space.
    TextMeasure measure = [&](std::string_view s) {
      const QString q = QString::fromStdString(cp.ToUtf8(s.empty() ? std::string_view("A") : s));
      return TwipSize{int32_t(std::lround(s.empty() ? 0 : m.horizontalAdvance(q))), int32_t(std::lround(m.height()))};
    };
    // The 2 pixels taken off are the one-pixel margins left and right that the rectangle below
    // also leaves.
    const std::vector<std::string> lines = WrapKeyText(measure, face.width() - 2, text, cp);
    const int32_t block = int32_t(std::lround(m.height())) * int32_t(lines.size());
    const TwipRect r{face.left() + 1, top + 1, face.right(), bottom};
    p.setFont(font);
    p.setPen(ToQColor(GetCharColor(key)));
    // Text too large for the face is cut at its edge instead of running over the rest of the
    // widget.
    p.setClipRect(face);
    // Placed lines give the top of the text, while drawText with a point expects the baseline,
    // hence the added ascent.
    for (const PlacedLine& line : DrawPreviewLines(measure, r, block, int16_t(GetJustification(key)), lines))
      p.drawText(QPointF(line.at.x, line.at.y + m.ascent()), QString::fromStdString(cp.ToUtf8(line.text)));
    p.setClipping(false);
  };
  // Without a split the upper text has the whole face and the lower text is not drawn at all.
  drawText(upper, face.top(), split ? mid : face.bottom());
  if (split) drawText(lower, mid, face.bottom());
}

// --- the dialog ------------------------------------------------------------------------------

CKeyTemplateDlg::CKeyTemplateDlg(const CKeyDataRec& upper, const CKeyDataRec& lower, bool defaultMode,
                               KeyTemplateContext ctx, int32_t previewWidth, int32_t previewHeight,
                               CScaleSettings* coloursStore, QWidget* parent)
    : Dialog(parent), model_(upper, lower, defaultMode, ctx), colours_(coloursStore) {
  setWindowTitle(QStringLiteral("Key Template Settings"));
  // The preview must exist before Build, which puts it into the layout. It keeps a reference to
  // model_, so it sees later edits without being told the new values.
  preview_ = new KeyPreview(model_, previewWidth, previewHeight, this);
  Build();
}

// Creates both levels in one loop, upper in the left column and lower in the right, then the
// options shared by the whole key. Values and enabled states are not set here but in OnInitDialog.
void CKeyTemplateDlg::Build() {
  auto* grid = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    const int level = kLevels[i];
    const LevelIds& ids = kIds[i];
    // What the key does on the scale.
    auto* preset = new QGroupBox(level ? QStringLiteral("Key Preset (Upper)") : QStringLiteral("Key Preset (Lower)"), this);
    auto* pl = new QGridLayout(preset);
    auto* type = new QComboBox(preset);
    SetId(*type, ids.type);
    type->setMinimumContentsLength(20);
    auto* data = new QLineEdit(preset);
    SetId(*data, ids.data);
    data->setMaxLength(6);
    data->setMaximumWidth(QFontMetrics(data->font()).horizontalAdvance("0000000") + 16);
    auto* select = new QPushButton(QStringLiteral("Select..."), preset);
    SetId(*select, ids.select);
    auto* desc = new QLabel(preset);
    SetId(*desc, ids.desc);
    desc->setMinimumWidth(QFontMetrics(desc->font()).horizontalAdvance(QString(24, 'M')) / 2);
    auto* copy = new QPushButton(QStringLiteral("Copy ->"), preset);
    SetId(*copy, ids.copy);
    pl->addWidget(new QLabel(QStringLiteral("Meaning:"), preset), 0, 0);
    pl->addWidget(type, 0, 1, 1, 3);
    pl->addWidget(new QLabel(QStringLiteral("Data:"), preset), 1, 0);
    pl->addWidget(data, 1, 1);
    pl->addWidget(select, 1, 2);
    pl->addWidget(desc, 2, 0, 1, 3);
    pl->addWidget(copy, 2, 3);
    // How it prints on the keysheet.
    auto* look = new QGroupBox(level ? QStringLiteral("Text (Upper)") : QStringLiteral("Text (Lower)"), this);
    auto* ll = new QGridLayout(look);
    auto* text = new QLineEdit(look);
    SetId(*text, ids.text);
    text->setMaxLength(38);
    ll->addWidget(text, 0, 0, 1, 4);
    int col = 0;
    // The last value of each tuple is the justification stored in the key: 0 left, 1 center, 2
    // right. OnInitDialog maps it back in the same way.
    for (auto [id, label, just] : {std::tuple{ids.left, "Left", 0}, std::tuple{ids.center, "Center", 1},
                                    std::tuple{ids.right, "Right", 2}}) {
      auto* r = new QRadioButton(QString::fromUtf8(label), look);
      SetId(*r, id);
      ll->addWidget(r, 1, col++);
      // The value is copied into j because C++17 does not let a lambda capture a structured
      // binding by name.
      connect(r, &QRadioButton::clicked, this, [this, level, j = just] {
        if (loading_) return;
        model_.SetJustification(level, uint16_t(j));
        preview_->update();
      });
    }
    auto* colour = new QPushButton(QStringLiteral("Color..."), look);
    SetId(*colour, ids.colour);
    auto* font = new QPushButton(QStringLiteral("Font..."), look);
    SetId(*font, ids.font);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(colour);
    buttons->addWidget(font);
    buttons->addStretch(1);
    ll->addLayout(buttons, 2, 0, 1, 4);
    grid->addWidget(preset, 0, i);
    grid->addWidget(look, 1, i);

    // activated comes only from a choice by the user, so filling the combo in OnInitDialog does
    // not trigger this. The data fields are reloaded because they show what the model holds after
    // the new type is set.
    connect(type, &QComboBox::activated, this, [this, level](int index) {
      model_.SelectType(level, index);
      ShowData();
      Refresh();
    });
    // Runs when the field loses focus or Return is pressed, not at each keystroke. The typed text
    // is left as it stands; Refresh updates the description and the enabled states.
    connect(data, &QLineEdit::editingFinished, this, [this, level, data] {
      model_.DataEditDone(level, fui::FromQt(data->text()));
      Refresh();
    });
    connect(select, &QPushButton::clicked, this, [this, level] { SelectData(level); });
    connect(copy, &QPushButton::clicked, this, [this, level, text] {
      if (!model_.CopyDataText(level)) return;
      // setText emits textChanged even when called from code. The flag stops that handler from
      // writing the text just copied back into the model as if it had been typed.
      loading_ = true;
      text->setText(fui::ToQt(model_.Key(level).GetKeyText()));
      loading_ = false;
      preview_->update();
    });
    // Unlike the data field, the key text goes to the model at every keystroke, so the preview
    // follows the typing.
    connect(text, &QLineEdit::textChanged, this, [this, level](const QString& t) {
      if (loading_) return;
      model_.SetText(level, fui::FromQt(t));
      preview_->update();
    });
    connect(colour, &QPushButton::clicked, this, [this, level] { PickColour(level); });
    connect(font, &QPushButton::clicked, this, [this, level] { PickFont(level); });
  }

  auto* options = new QGroupBox(QStringLiteral("Key"), this);
  auto* ol = new QVBoxLayout(options);
  auto* split = new QCheckBox(QStringLiteral("Split key text"), options);
  SetId(*split, 1145);
  auto* drawSplit = new QCheckBox(QStringLiteral("Draw split line?"), options);
  SetId(*drawSplit, 1155);
  auto* doubleKey = new QCheckBox(QStringLiteral("Double key"), options);
  SetId(*doubleKey, 1001);
  auto* joinBox = new QGroupBox(QStringLiteral("Join to key:"), options);
  auto* jl = new QHBoxLayout(joinBox);
  auto* right = new QRadioButton(QStringLiteral("Right-side"), joinBox);
  SetId(*right, 1002);
  auto* below = new QRadioButton(QStringLiteral("Below"), joinBox);
  SetId(*below, 1003);
  jl->addWidget(right);
  jl->addWidget(below);
  ol->addWidget(split);
  ol->addWidget(drawSplit);
  ol->addWidget(doubleKey);
  ol->addWidget(joinBox);
  ol->addStretch(1);
  // clicked is not emitted by setChecked, so Refresh and OnInitDialog can set these boxes and
  // radio buttons without changing the model.
  connect(split, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetSplit(on);
    Refresh();
  });
  connect(drawSplit, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetDrawSplit(on);
    preview_->update();
  });
  connect(doubleKey, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetDoubleKey(on);
    Refresh();
  });
  // The join buttons do not rely on their own checked state: Refresh sets both again from the
  // model after each click.
  connect(right, &QRadioButton::clicked, this, [this] {
    model_.SetJoinRight();
    Refresh();
  });
  connect(below, &QRadioButton::clicked, this, [this] {
    model_.SetJoinBelow();
    Refresh();
  });

  auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
  auto* pvl = new QVBoxLayout(previewBox);
  pvl->addWidget(preview_, 0, Qt::AlignCenter);
  grid->addWidget(options, 2, 0);
  grid->addWidget(previewBox, 2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(MakeOkCancel());
  // The dialog keeps the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Loads the model into the controls. Texts are set under loading_ so that they do not count as
// edits; ShowData and Refresh then fill in the data, descriptions, enabled states and the double
// key group.
void CKeyTemplateDlg::OnInitDialog() {
  loading_ = true;
  for (int i = 0; i < 2; ++i) {
    const int level = kLevels[i];
    const LevelIds& ids = kIds[i];
    auto* type = ControlAs<QComboBox>(ids.type);
    type->clear();
    for (const std::string& item : model_.TypeCombo(level).items) type->addItem(fui::ToQt(item));
    // The selection must follow the items, since an index into an empty combo box is ignored.
    type->setCurrentIndex(model_.TypeCombo(level).selected);
    ControlAs<QLineEdit>(ids.text)->setText(fui::ToQt(model_.Key(level).GetKeyText()));
    const uint16_t j = GetJustification(model_.Key(level));
    // A justification other than 1 or 2 is shown as left.
    const int radio = j == 1 ? ids.center : j == 2 ? ids.right : ids.left;
    ControlAs<QRadioButton>(radio)->setChecked(true);
  }
  // The split settings belong to the whole key and are read from the upper record.
  const CKeyDataRec& upper = model_.Key(1);
  ControlAs<QCheckBox>(1145)->setChecked(GetKeyFlag(upper, CKeyDataRec::kSplitKey));
  ControlAs<QCheckBox>(1155)->setChecked(GetKeyFlag(upper, CKeyDataRec::kDrawSplit));
  loading_ = false;
  ShowData();
  Refresh();
}

// Setting the text from code does not emit editingFinished, so this needs no loading_ guard and
// cannot call back into DataEditDone.
void CKeyTemplateDlg::ShowData() {
  for (int i = 0; i < 2; ++i)
    ControlAs<QLineEdit>(kIds[i].data)->setText(fui::ToQt(model_.DataText(kLevels[i])));
}

// Brings enabled states, descriptions and the double key group in line with the model, then
// repaints. It leaves the data and text fields alone, so it can be called while the user is
// working in them.
void CKeyTemplateDlg::Refresh() {
  const KeyTemplateEnables& e = model_.Enables();
  for (int i = 0; i < 2; ++i) {
    const int level = kLevels[i];
    const LevelIds& ids = kIds[i];
    const size_t s = Slot(level);
    Control(ids.type)->setEnabled(e.typeCombo[s]);
    Control(ids.data)->setEnabled(e.dataEdit[s]);
    Control(ids.select)->setEnabled(e.selectButton[s]);
    Control(ids.copy)->setEnabled(e.copyButton[s]);
    ControlAs<QLabel>(ids.desc)->setText(fui::ToQt(model_.Description(level)));
  }
  // Only the lower level's text controls are switched here; the upper ones stay enabled, since the
  // upper text is drawn with or without a split.
  const LevelIds& low = kIds[1];
  for (int id : {low.text, low.left, low.center, low.right, low.colour, low.font})
    Control(id)->setEnabled(e.lowerText);
  Control(1145)->setEnabled(e.splitKey);
  Control(1155)->setEnabled(e.drawSplit);
  auto* doubleKey = ControlAs<QCheckBox>(1001);
  doubleKey->setEnabled(e.doubleKey);
  // Link 0 is a single key; both join directions, 1 and 2, count as a double key.
  doubleKey->setChecked(GetLinkKey(model_.Key(1)) != 0);
  auto* right = ControlAs<QRadioButton>(1002);
  auto* below = ControlAs<QRadioButton>(1003);
  right->setEnabled(e.joinDirection);
  below->setEnabled(e.joinDirection);
  // Qt does not let the checked button of an exclusive group be unchecked. Exclusivity is lifted
  // for the moment so that both can be cleared when the model has neither direction checked, then
  // restored for the user's clicks.
  right->setAutoExclusive(false);
  below->setAutoExclusive(false);
  right->setChecked(model_.JoinRightChecked());
  below->setChecked(model_.JoinBelowChecked());
  right->setAutoExclusive(true);
  below->setAutoExclusive(true);
  preview_->updateGeometry();
  preview_->update();
}

// Without a chooser the button does nothing. A cancelled choice leaves the data as it was, and the
// fields are then simply reloaded with the same values.
void CKeyTemplateDlg::SelectData(int level) {
  if (!pluChooser_) return;
  if (std::optional<uint32_t> plu = pluChooser_(model_.Key(level).GetKeyData())) model_.SetPluData(level, *plu);
  ShowData();
  Refresh();
}

// Returns no value when the user cancels. A picker that was set replaces the whole dialog,
// including the loading and storing of custom colours.
std::optional<uint32_t> CKeyTemplateDlg::RunColourDialog(uint32_t current) {
  if (colourPicker_) return colourPicker_(current);
  // Qt keeps custom colours for the whole application, so they are filled in before the dialog
  // opens. A stored 0 counts as an empty slot and leaves Qt's colour there.
  if (colours_)
    for (int i = 0; i < 16; ++i)
      if (uint32_t c = colours_->GetCustomColour(i)) QColorDialog::setCustomColor(i, ToQColor(c));
  QColorDialog dialog(ToQColor(current), this);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Reached only after OK, so cancelling leaves the stored custom colours untouched. All 16 slots
  // are written, including those that were empty before.
  if (colours_)
    for (int i = 0; i < 16; ++i) colours_->SetCustomColour(i, FromQColor(QColorDialog::customColor(i)));
  return FromQColor(dialog.selectedColor());
}

// Starts from the key's background colour, although the button sits in the text group; the text's
// own colour is chosen in the font dialog.
void CKeyTemplateDlg::PickColour(int level) {
  if (std::optional<uint32_t> c = RunColourDialog(GetBkgColor(model_.Key(level)))) {
    model_.SetColour(level, *c);
    preview_->update();
  }
}

std::optional<KeyFontChoice> CKeyTemplateDlg::RunFontDialog(const KeyFontRequest& r) {
  if (fontPicker_) return fontPicker_(r);
  KeyFontDlg dialog(r, logicalDpiY(), this);
  if (dialog.Exec() != fui::result::Ok) return std::nullopt;
  return dialog.Choice();
}

// The request's height is in pixels for this resolution, and RunFontDialog gives the font dialog
// the same logicalDpiY() to turn it back into points. Different values would change the size
// shown.
void CKeyTemplateDlg::PickFont(int level) {
  if (std::optional<KeyFontChoice> c = RunFontDialog(model_.FontRequest(level, logicalDpiY()))) {
    // The character set is the key's own; the dialog chooses none.
    c->charSet = model_.Key(level).Data()[CKeyDataRec::kCharSet];
    model_.SetFont(level, *c);
    preview_->update();
  }
}

// Takes the data texts straight from the fields and leaves the checks to the model. When the model
// refuses, the dialog stays open with what was typed.
void CKeyTemplateDlg::OnOK() {
  const QString upper = ControlAs<QLineEdit>(kIds[0].data)->text();
  const QString lower = ControlAs<QLineEdit>(kIds[1].data)->text();
  // The question is passed as a callback so that the model can ask it in the middle of its checks
  // and go by the answer; only Yes returns true.
  const KeyTemplateOk ok = model_.Ok(fui::FromQt(upper), fui::FromQt(lower), [this] {
    return fui::MessageBox::ShowId(kMsgPluNotRegistered, fui::MessageBox::YesNo, fui::MessageBox::Warning, {},
                                   this) == fui::result::Yes;
  });
  if (ok.close) {
    EndDialog(fui::result::Ok);
    return;
  }
  // Message 0 means there is nothing to show, and a negative focus level means no field is to
  // blame. Otherwise the field in question is selected so that typing replaces its content.
  if (ok.message) fui::MessageBox::ShowId(ok.message, fui::MessageBox::Ok, fui::MessageBox::Warning, {}, this);
  if (ok.focusLevel >= 0) {
    auto* edit = ControlAs<QLineEdit>(kIds[Slot(ok.focusLevel)].data);
    edit->setFocus();
    edit->selectAll();
  }
}

// --- font ------------------------------------------------------------------------------------

KeyFontDlg::KeyFontDlg(const KeyFontRequest& r, int ppi, QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Font"));
  choice_.face = r.face;
  // A weight of 0 means none was given and is taken as regular.
  choice_.weight = r.weight == 0 ? 400 : r.weight;
  choice_.italic = r.italic;
  choice_.underline = r.underline;
  choice_.strikeOut = r.strikeOut;
  choice_.colour = r.colour;
  // The request's height is -(points x pixels per inch / 72).
  const int points = ppi > 0 ? (std::abs(r.height) * 72 + ppi / 2) / ppi : 10;
  // At 96 pixels per inch a height of -16 gives (16 * 72 + 48) / 96 = 12 points, stored as 120
  // tenths; adding half the resolution rounds to the nearest point. A height of 0 ends up as 1
  // point.
  choice_.pointSizeTenths = std::max(1, points) * 10;

  face_ = new QFontComboBox(this);
  SetId(*face_, 1136);
  style_ = new QComboBox(this);
  SetId(*style_, 1137);
  // The order carries meaning: index 2 and above is bold, an odd index is italic. OnInitDialog,
  // UpdateSample and OnOK all count on it.
  style_->addItems({"Regular", "Italic", "Bold", "Bold Italic"});
  size_ = new QComboBox(this);
  SetId(*size_, 1138);
  // The list only suggests sizes; others can be typed and are checked in OnOK.
  size_->setEditable(true);
  for (int pt : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) size_->addItem(QString::number(pt));
  strike_ = new QCheckBox(QStringLiteral("Stri&keout"), this);
  SetId(*strike_, 1040);
  underline_ = new QCheckBox(QStringLiteral("&Underline"), this);
  SetId(*underline_, 1041);
  colour_ = new QPushButton(QStringLiteral("&Color..."), this);
  SetId(*colour_, 1139);
  sample_ = new QLabel(QStringLiteral("AaBbYyZz"), this);
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setMinimumSize(QFontMetrics(font()).horizontalAdvance(QString(24, 'M')), QFontMetrics(font()).height() * 4);
  sample_->setFrameShape(QFrame::StyledPanel);

  auto* grid = new QGridLayout;
  int column = 0;
  for (auto [text, buddy] : {std::pair<const char*, QWidget*>{"&Font:", face_}, {"Font st&yle:", style_},
                             {"&Size:", size_}}) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setBuddy(buddy);
    grid->addWidget(label, 0, column++);
  }
  grid->addWidget(face_, 1, 0);
  grid->addWidget(style_, 1, 1);
  grid->addWidget(size_, 1, 2);
  auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
  auto* el = new QVBoxLayout(effects);
  el->addWidget(strike_);
  el->addWidget(underline_);
  el->addWidget(colour_);
  grid->addWidget(effects, 2, 0);
  auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
  auto* sl = new QVBoxLayout(sampleBox);
  sl->addWidget(sample_);
  grid->addWidget(sampleBox, 2, 1, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(MakeOkCancel());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Connected only now, when all the controls UpdateSample reads exist and their lists are filled.
  connect(face_, &QFontComboBox::currentFontChanged, this, [this] { UpdateSample(); });
  connect(style_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  connect(size_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  connect(strike_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  // No control holds the colour, so it goes into choice_ at once and OnOK does not collect it. The
  // caller does not read the choice if the font dialog is cancelled.
  connect(colour_, &QPushButton::clicked, this, [this] {
    QColorDialog dialog(ToQColor(choice_.colour), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted) {
      choice_.colour = FromQColor(dialog.selectedColor());
      UpdateSample();
    }
  });
}

void KeyFontDlg::OnInitDialog() {
  if (!choice_.face.empty()) face_->setCurrentFont(QFont(fui::ToQt(choice_.face)));
  // Weights from 600 up show as bold: 700 with italic gives 2 + 1 = 3, "Bold Italic".
  style_->setCurrentIndex((choice_.weight >= 600 ? 2 : 0) + (choice_.italic ? 1 : 0));
  size_->setEditText(QString::number(choice_.pointSizeTenths / 10));
  strike_->setChecked(choice_.strikeOut);
  underline_->setChecked(choice_.underline);
  // The setters above emit signals only when a value really changes, so the sample is brought up
  // to date once more at the end.
  UpdateSample();
}

void KeyFontDlg::UpdateSample() {
  QFont f = face_->currentFont();
  const int points = size_->currentText().toInt();
  // While a size is half typed or not a number, the sample keeps the font's own size instead of
  // getting an invalid one.
  if (points > 0 && points <= 500) f.setPointSize(points);
  f.setBold(style_->currentIndex() >= 2);
  f.setItalic(style_->currentIndex() % 2 == 1);
  f.setStrikeOut(strike_->isChecked());
  f.setUnderline(underline_->isChecked());
  sample_->setFont(f);
  QPalette pal = sample_->palette();
  pal.setColor(QPalette::WindowText, ToQColor(choice_.colour));
  sample_->setPalette(pal);
}

// The size is checked before anything is stored, so a refused OK leaves the typed choices on
// screen and choice_ without a partial update.
void KeyFontDlg::OnOK() {
  bool ok = false;
  const int points = size_->currentText().trimmed().toInt(&ok);
  if (!ok || points < 1 || points > 500) {
    fui::MessageBox::Show(QStringLiteral("Size must be a number between 1 and 500."), fui::MessageBox::Ok,
                          fui::MessageBox::Warning, this);
    size_->setFocus();
    return;
  }
  choice_.pointSizeTenths = points * 10;
  choice_.face = fui::FromQt(face_->currentFont().family());
  // With bold chosen, 900 stays 900 and 600 becomes 700; without it, 700 becomes 400 while a
  // lighter 300 stays 300.
  const bool bold = style_->currentIndex() >= 2;
  // A bold choice keeps a heavier stored weight; a regular one drops to 400.
  choice_.weight = bold ? std::max(choice_.weight, 700) : std::min(choice_.weight, 400);
  choice_.italic = style_->currentIndex() % 2 == 1;
  choice_.strikeOut = strike_->isChecked();
  choice_.underline = underline_->isChecked();
  EndDialog(fui::result::Ok);
}

// --- Set Zoom Percentage ---------------------------------------------------------------------

CZoomPercentDlg::CZoomPercentDlg(uint32_t zoom, QWidget* parent) : Dialog(parent), zoom_(zoom) {
  setWindowTitle(QStringLiteral("Set Zoom Percentage"));
  combo_ = new QComboBox(this);
  SetId(*combo_, 1000);
  combo_->setEditable(true);
  combo_->addItems({"60%", "75%", "100%", "125%", "150%"});
  // The line edit exists only once the combo box is editable, so this must come after setEditable.
  combo_->lineEdit()->setMaxLength(15);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Zoom %"), this);
  label->setBuddy(combo_);
  row->addWidget(label);
  row->addWidget(combo_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(MakeOkCancel());
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Shows the bare number, while the list entries carry a percent sign, so the parser may be given
// either form.
void CZoomPercentDlg::OnInitDialog() { combo_->setEditText(QString::number(zoom_)); }

// zoom_ changes only when the text parses. Otherwise a message appears, the last valid value is
// put back in the field and the dialog stays open.
void CZoomPercentDlg::OnOK() {
  if (std::optional<uint32_t> z = ParseZoomPercent(fui::FromQt(combo_->currentText()))) {
    zoom_ = *z;
    EndDialog(fui::result::Ok);
    return;
  }
  fui::MessageBox::ShowId(kMsgZoomRange, fui::MessageBox::Ok, fui::MessageBox::Warning, {}, this);
  combo_->setEditText(QString::number(zoom_));
  combo_->setFocus();
}

}  // namespace datamanager::ui
