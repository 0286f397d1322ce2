#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <cstdint>

class QLabel;

/// The file version as the About box shows it: "%d.%02d.%03d.%d" of its four 16-bit parts
/// (2.0.1.101 reads 2.00.001.101).
QString FormatFileVersion(std::uint32_t dwFileVersionMS, std::uint32_t dwFileVersionLS);
/// The template with each "%1" replaced by the version; a template without one stays as it is.
QString InsertVersion(const QString& text, const QString& version);

/// The About box: icon, product name with the version read from the program file, the
/// rights notice, links to the maker's web page and mail address, and the engine note.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    /// programFile: the file whose version is shown; empty means the running program.
    explicit CAboutDlg(QWidget* parent = nullptr, const QString& programFile = QString());
    ~CAboutDlg() override;

    int DoModal() { return exec(); }

    static QUrl WebUrl();
    static QUrl MailUrl();

private:
    void OnInitDialog();
    void OpenLink(const QUrl& url);

    QString m_strProgramFile;
    QLabel* m_staticVersion = nullptr;
};
