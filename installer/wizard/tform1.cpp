#include "installer/wizard/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>

#include "installer/scripts/file_copy.h"
#include "installer/scripts/install_path.h"
#include "installer/scripts/program_items.h"
#include "installer/scripts/script_choice.h"
#include "installer/wizard/display_text.h"
#include "installer/wizard/installer_messages.h"
#include "installer/wizard/program_group_calls.h"
#include "installer/wizard/tfrmchoose.h"
#include "progroups/grpdde32.h"

namespace prv::installer {
namespace {

const char* const kMissingScript = "Can't find install-script";
const char* const kPictureName = "pic.bmp";
constexpr int kTextWidth = 400;

enum Page { kWelcome = 1, kDirectory, kProgress, kIcons, kAutostart, kComplete };

QLabel* makeLabel(QWidget* parent, const QString& name, bool wrap) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// Progress of the copy: the current file's label and both bars, repainted after every chunk.
class BarsObserver : public CopyObserver {
public:
    BarsObserver(QLabel* label, QProgressBar* file, QProgressBar* total)
        : label_(label), file_(file), total_(total) {}
    void progress(const std::string& destinationPath, std::int64_t copied, std::int64_t size,
                  std::int64_t finished, std::int64_t total) override {
        const QString path = displayText(destinationPath);
        label_->setText(label_->fontMetrics().elidedText(path, Qt::ElideMiddle, label_->width()));
        label_->setToolTip(path);
        file_->setValue(percentOf(copied, size));
        total_->setValue(percentOf(copied + finished, total));
        QCoreApplication::processEvents();
    }

private:
    QLabel* label_;
    QProgressBar* file_;
    QProgressBar* total_;
};

}  // namespace

std::unique_ptr<TForm1> TForm1::create(const std::string& installerDir, InstallerMessages& messages) {
    const std::string languagePath = languageScriptPath(installerDir, systemLanguage());
    std::optional<LanguageScript> language = LanguageScript::load(languagePath);
    std::optional<FilesScript> files = FilesScript::load(installerDir + kFilesScriptName);
    if (!language || !files) {
        messages.show(nullptr, QString::fromLatin1(kMissingScript));
        return nullptr;
    }
    return std::unique_ptr<TForm1>(new TForm1(installerDir, std::move(*language), std::move(*files), messages));
}

TForm1::TForm1(std::string installerDir, LanguageScript language, FilesScript files, InstallerMessages& messages)
    : installerDir_(std::move(installerDir)),
      language_(std::move(language)),
      files_(std::move(files)),
      messages_(messages),
      hasShortcuts_(!language_.shortcutNames().empty()),
      hasAutostart_(!language_.autostartNames().empty()) {
    setObjectName("TForm1");
    buildPages();
    QPixmap picture(QFile::decodeName(QByteArray::fromStdString(installerDir_ + kPictureName)));
    if (picture.isNull()) Image1->hide();
    else Image1->setPixmap(picture);
    setTexts();

    adjustSize();
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    showPage(kWelcome);
}

TForm1::~TForm1() { pmExit(1); }

QString TForm1::line(TextLine which) const { return displayText(language_.text(which)); }

std::string TForm1::installDir() const { return pathBytes(Edit1->text()); }

void TForm1::buildPages() {
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pages_ = new QStackedWidget(this);
    pages_->setFixedWidth(kTextWidth);

    QVBoxLayout* pageLayouts[kPageCount];
    for (int i = 0; i < kPageCount; ++i) {
        Panel[i] = new QFrame(pages_);
        Panel[i]->setObjectName(QString("Panel%1").arg(i + 1));
        heading_[i] = makeLabel(Panel[i], QString("lblHeading%1").arg(i + 1), true);
        QFont bold = heading_[i]->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.25);
        heading_[i]->setFont(bold);
        text_[i] = makeLabel(Panel[i], QString("lblText%1").arg(i + 1), true);
        pageLayouts[i] = new QVBoxLayout(Panel[i]);
        pageLayouts[i]->setContentsMargins(8, 8, 8, 8);
        pageLayouts[i]->addWidget(heading_[i]);
        pageLayouts[i]->addSpacing(8);
        pageLayouts[i]->addWidget(text_[i]);
        pageLayouts[i]->addSpacing(8);
        pages_->addWidget(Panel[i]);
    }
    auto radio = [](QWidget* parent, const char* name) {
        auto* button = new QRadioButton(parent);
        button->setObjectName(name);
        return button;
    };

    QWidget* directory = Panel[kDirectory - 1];
    Edit1 = new QLineEdit(directory);
    Edit1->setObjectName("Edit1");
    Button3 = new QPushButton(directory);
    Button3->setObjectName("Button3");
    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(Edit1, 1);
    directoryRow->addWidget(Button3);
    pageLayouts[kDirectory - 1]->addLayout(directoryRow);

    QWidget* progress = Panel[kProgress - 1];
    Label2 = makeLabel(progress, "Label2", false);
    Label2->setMinimumWidth(1);  // a long path is cut, not widening the window
    Gauge1 = new QProgressBar(progress);
    Gauge1->setObjectName("Gauge1");
    lblTotal = makeLabel(progress, "lblTotal", false);
    Gauge2 = new QProgressBar(progress);
    Gauge2->setObjectName("Gauge2");
    for (QProgressBar* bar : {Gauge1, Gauge2}) bar->setRange(0, 100), bar->setValue(0);
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Gauge1, lblTotal, Gauge2}) {
        pageLayouts[kProgress - 1]->addWidget(w);
    }

    QWidget* icons = Panel[kIcons - 1];
    RadioButton5 = radio(icons, "RadioButton5");
    RadioButton6 = radio(icons, "RadioButton6");
    Edit2 = new QLineEdit(icons);
    Edit2->setObjectName("Edit2");
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton5, RadioButton6, Edit2}) {
        pageLayouts[kIcons - 1]->addWidget(w);
    }

    QWidget* autostart = Panel[kAutostart - 1];
    RadioButton1 = radio(autostart, "RadioButton1");
    RadioButton2 = radio(autostart, "RadioButton2");
    pageLayouts[kAutostart - 1]->addWidget(RadioButton1);
    pageLayouts[kAutostart - 1]->addWidget(RadioButton2);

    QWidget* complete = Panel[kComplete - 1];
    RadioButton3 = radio(complete, "RadioButton3");
    RadioButton4 = radio(complete, "RadioButton4");
    pageLayouts[kComplete - 1]->addWidget(RadioButton3);
    pageLayouts[kComplete - 1]->addWidget(RadioButton4);
    for (QVBoxLayout* layout : pageLayouts) layout->addStretch();

    for (QRadioButton* yes : {RadioButton5, RadioButton1, RadioButton3}) yes->setChecked(true);

    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(pages_, 1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(rule);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
}

void TForm1::setTexts() {
    setWindowTitle(line(TextLine::WindowCaption));
    Button1->setText(line(TextLine::NextCaption));
    Button2->setText(line(TextLine::CancelCaption));
    const TextLine headings[kPageCount] = {TextLine::WelcomeHeading, TextLine::DirectoryHeading,
                                           TextLine::ProgressHeading, TextLine::IconsHeading,
                                           TextLine::AutostartHeading, TextLine::CompletionHeading};
    const TextLine texts[kPageCount] = {TextLine::WelcomeText, TextLine::DirectoryText, TextLine::ProgressText,
                                        TextLine::IconsText, TextLine::AutostartText, TextLine::CompletionText};
    for (int i = 0; i < kPageCount; ++i) {
        heading_[i]->setText(line(headings[i]));
        text_[i]->setText(line(texts[i]));
    }
    const char* home = std::getenv("HOME");
    Edit1->setText(displayText(expandHome(language_.text(TextLine::DefaultInstallDirectory), home ? home : "")));
    Button3->setText(line(TextLine::BrowseCaption));
    Label2->setText(line(TextLine::CurrentFileInitial));
    lblTotal->setText(line(TextLine::TotalBarLabel));
    RadioButton5->setText(line(TextLine::IconsYes));
    RadioButton6->setText(line(TextLine::IconsNo));
    Edit2->setText(line(TextLine::DefaultGroupName));
    RadioButton1->setText(line(TextLine::AutostartYes));
    RadioButton2->setText(line(TextLine::AutostartNo));
    RadioButton3->setText(line(TextLine::RunNowYes));
    RadioButton4->setText(line(TextLine::RunNowNo));
    const bool offerRun = !files_.runCommand.empty();
    RadioButton3->setVisible(offerRun);
    RadioButton4->setVisible(offerRun);
}

void TForm1::showPage(int page) {
    if (page == kComplete) {
        Button1->setEnabled(false);
        Button2->setText(line(TextLine::FinishCaption));
    }
    pages_->setCurrentWidget(Panel[page - 1]);
    page_ = page;
}

// Leaving the directory page and the icons page: refused folders and names
// keep the user on the page, before anything is copied or made.
bool TForm1::acceptsPage(int requested) {
    if (requested == kProgress) {
        const char* home = std::getenv("HOME");
        const FolderChoice choice = chooseInstallFolder(installDir(), home ? home : "");
        std::string refusal = choice.refusal;
        if (refusal.empty()) {
            Edit1->setText(displayText(choice.dir));
            for (const auto& items : {shortcutItems(language_, choice.dir), autostartItems(language_, choice.dir)}) {
                for (const ProgramItem& item : items) {
                    if (!fitsCommandBuffer(item)) {
                        refusal = "The installation folder is too long for the menu entries. Please choose a shorter folder.";
                    }
                }
            }
        }
        if (!refusal.empty()) {
            messages_.show(this, displayText(refusal));
            return false;
        }
    }
    if (requested == kAutostart && hasShortcuts_ && RadioButton5->isChecked()) {
        const std::string refusal = groupNameRefusal(pathBytes(Edit2->text()));
        if (!refusal.empty()) {
            messages_.show(this, displayText(refusal));
            return false;
        }
    }
    return true;
}

void TForm1::requestPage(int requested) {
    if (!acceptsPage(requested)) return;
    int page = requested;
    if (page == kIcons && !hasShortcuts_) page = kAutostart;
    if (page == kAutostart && !hasAutostart_) page = kComplete;
    if (page > kPageCount) {
        close();
        return;
    }
    showPage(page);
    switch (requested) {
    case kProgress: copyFiles(); break;
    case kAutostart: createProgramGroup(); break;
    case kComplete: createStartupItems(); break;
    default: break;
    }
}

void TForm1::copyFiles() {
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    copying_ = true;
    BarsObserver bars(Label2, Gauge1, Gauge2);
    const std::string dir = installDir();
    const CopyOutcome outcome = copyAllFiles(files_, installerDir_, dir, bars);
    copying_ = false;
    if (!outcome.ok) {
        messages_.show(this, line(TextLine::CopyFailed) + ' ' + displayText(dir + outcome.failedDestination));
        endInstaller();
        return;
    }
    // The programs the menu and the last page start run even when their
    // sources came without execute bits.
    std::vector<std::string> programs;
    const QStringList runWords = QProcess::splitCommand(displayText(files_.runCommand));
    if (!runWords.isEmpty()) programs.push_back(pathBytes(runWords.front()));
    for (const std::string& name : language_.shortcutNames()) {
        programs.push_back(itemProgramPath("", language_.shortcutCommand(name)));
    }
    for (const std::string& program : programs) {
        if (isContainedRelativePath(program) && std::filesystem::is_regular_file(dir + program)) {
            makeExecutable(dir + program);
        }
    }
    for (const FilePair& file : files_.files) manifest_.files.push_back(file.destination);
    writeManifest();
    for (const std::string& program : outcome.replacedWhileRunning) {
        messages_.show(this, displayText(program) +
                                 QStringLiteral(" was running and has been replaced. Please restart it to use the "
                                                "new version."));
    }
    Button1->setEnabled(true);
    Button2->setEnabled(true);
}

void TForm1::createProgramGroup() {
    if (!RadioButton5->isChecked()) return;
    const std::string dir = installDir();
    const std::string group = pathBytes(Edit2->text());
    std::vector<ProgramItem> items = shortcutItems(language_, dir);
    // The menu offers the way out as well as the way in.
    if (const std::optional<ProgramItem> uninstall = uninstallItem(files_.runCommand, group, dir);
        uninstall && fitsCommandBuffer(*uninstall)) {
        items.push_back(*uninstall);
    }
    if (!createGroupWithItems(group, dir, items)) {
        messages_.show(this, line(TextLine::ItemFailed));
        endInstaller();
        return;
    }
    manifest_.groups.push_back(group);
    writeManifest();
    raise();
    activateWindow();
}

void TForm1::createStartupItems() {
    if (!RadioButton1->isChecked()) return;
    const std::vector<ProgramItem> items = autostartItems(language_, installDir());
    if (!createGroupWithItems(kStartupGroupName, "", items)) {
        messages_.show(this, line(TextLine::ItemFailed));
        endInstaller();
        return;
    }
    for (const ProgramItem& item : items) manifest_.startupItems.push_back(item.name);
    writeManifest();
    raise();
    activateWindow();
}

void TForm1::runInstalledProgram() {
    // Line 0 is the program relative to the installation directory and its arguments.
    QStringList words = QProcess::splitCommand(displayText(files_.runCommand));
    if (words.isEmpty()) return;
    const QString dir = Edit1->text();
    const QString program = dir + words.takeFirst();
    QProcess::startDetached(program, words, dir);
}

void TForm1::writeManifest() {
    // Not a step of its own: an installation without it still works, only
    // its uninstall leaves the menu entries.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(installDir() + std::string(progman::kInstallManifestName))));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QByteArray::fromStdString(manifest_.text()));
    file.commit();
}

void TForm1::endInstaller() {
    hide();
    close();
}

void TForm1::Button1Click() { requestPage(page_ + 1); }

void TForm1::Button2Click() {
    if (page_ == kComplete && !files_.runCommand.empty() && RadioButton3->isChecked()) runInstalledProgram();
    close();
}

void TForm1::setUpChooser(TfrmChoose& chooser) const {
    chooser.setTexts(line(TextLine::DirectoryHeading), line(TextLine::ChooserOkCaption),
                     line(TextLine::CancelCaption));
    chooser.selectDirectory(Edit1->text());
}

void TForm1::Button3Click() {
    TfrmChoose chooser(this);
    setUpChooser(chooser);
    if (chooser.exec() == QDialog::Accepted) Edit1->setText(chooser.chosenDirectory());
}

void TForm1::Edit1Change(const QString& text) {
    if (text.endsWith('/')) return;
    const int caret = Edit1->cursorPosition();
    Edit1->setText(text + '/');
    Edit1->setCursorPosition(caret);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Cancel is disabled while copying; the window's own close button waits too.
    if (copying_) {
        event->ignore();
        return;
    }
    if (!ended_) {
        ended_ = true;
        emit ended();
    }
    event->accept();
}

}  // namespace prv::installer
