#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;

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
