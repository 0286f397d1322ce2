<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>StringTable</name>
    <message>
        <source>&amp;About Quillion...</source>
        <translation>Ü&amp;ber Quillion...</translation>
    </message>
    <message>
        <source>The OCR operation failed! Probably there is no text in the selected area!</source>
        <translation>Die OCR Operation ist fehlgeschlagen! Evtl. ist kein Text in dem gewählten Bereich vorhanden!</translation>
    </message>
    <message>
        <source>The image library could not be initialized!</source>
        <translation>Die Bildbibliothek konnte nicht initialisiert werden!</translation>
    </message>
    <message>
        <source>&amp;Show Dialog after Scan</source>
        <translation>&amp;Ergebnisdialog nach OCR anzeigen</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>OCR Erkennung...</translation>
    </message>
    <message>
        <source>Quillion requires a complete installation of the Tesseract OCR engine!
Please install the packages tesseract-ocr-eng and tesseract-ocr-deu.</source>
        <translation>Quillion benötigt eine komplette Installation der Tesseract OCR Engine!
Bitte installieren Sie die Pakete tesseract-ocr-eng und tesseract-ocr-deu.</translation>
    </message>
    <message>
        <source>Press the select button and drag the mouse over the screen area to convert into text...</source>
        <translation>Klicken Sie auf den Schalter &quot;Bereich auswählen&quot; und ziehen Sie die Maus über den Bereich, den Sie umwandeln wollen...</translation>
    </message>
    <message>
        <source>The text has been copied to the clipboard</source>
        <translation>Der Text wurde in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Show &amp;welcome hint</source>
        <translation>&amp;Tipp beim Start anzeigen</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>In dem gewählten Bereich befindet sich kein Text.</translation>
    </message>
    <message>
        <source>The temporary file could not be created in the folder
%1
%2</source>
        <translation>Die temporäre Datei konnte im Ordner
%1
nicht angelegt werden.
%2</translation>
    </message>
    <message>
        <source>Quillion</source>
        <translation>Quillion</translation>
    </message>
    <message>
        <source>Turns a piece of the screen into text on the clipboard. With a source option the scan starts at once, in the running Quillion when there is one.</source>
        <translation>Übernimmt einen Bereich des Bildschirms als Text in die Zwischenablage. Mit einer Quellen-Option beginnt die Erkennung sofort, im laufenden Quillion, wenn es eines gibt.</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Aufruf: %1 [Optionen]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Select a region of the screen and read it.</source>
        <translation>Einen Bereich des Bildschirms auswählen und lesen.</translation>
    </message>
    <message>
        <source>Read the foreground window.</source>
        <translation>Das Vordergrundfenster lesen.</translation>
    </message>
    <message>
        <source>Read the picture on the clipboard.</source>
        <translation>Das Bild in der Zwischenablage lesen.</translation>
    </message>
    <message>
        <source>Wait until the scan has ended and also write its text to standard output.</source>
        <translation>Auf das Ende der Erkennung warten und ihren Text auch auf die Standardausgabe schreiben.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
    <message>
        <source>Choose only one of --region, --window and --clipboard.</source>
        <translation>Bitte nur eine von --region, --window und --clipboard wählen.</translation>
    </message>
    <message>
        <source>--print needs --region, --window or --clipboard.</source>
        <translation>--print braucht --region, --window oder --clipboard.</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>Quillion is busy with a scan or a dialog. Try again when it has finished.</source>
        <translation>Quillion ist mit einer Erkennung oder einem Dialog beschäftigt. Bitte versuchen Sie es danach noch einmal.</translation>
    </message>
    <message>
        <source>The running Quillion does not answer.</source>
        <translation>Das laufende Quillion antwortet nicht.</translation>
    </message>
    <message>
        <source>The running Quillion ended before the scan was finished.</source>
        <translation>Das laufende Quillion wurde vor dem Ende der Erkennung beendet.</translation>
    </message>
    <message>
        <source>The text could not be written to standard output: %1</source>
        <translation>Der Text konnte nicht in die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Exit status with --print: 0 when text was delivered, 1 when none was found or the selection was cancelled, 2 on wrong usage or when the text could not be written.</source>
        <translation>Rückgabewert mit --print: 0, wenn Text übergeben wurde, 1, wenn keiner gefunden oder die Auswahl abgebrochen wurde, 2 bei falschem Aufruf oder wenn der Text nicht geschrieben werden konnte.</translation>
    </message>
    <message>
        <source>The screen cannot be read: this desktop offers no screenshot portal (org.freedesktop.portal.Screenshot).
Please install the package xdg-desktop-portal together with the one for your desktop: xdg-desktop-portal-gnome (GNOME), xdg-desktop-portal-kde (KDE Plasma) or xdg-desktop-portal-wlr (sway and other wlroots desktops).</source>
        <translation>Der Bildschirm kann nicht gelesen werden: Dieser Desktop bietet kein Bildschirmfoto-Portal (org.freedesktop.portal.Screenshot).
Bitte installieren Sie das Paket xdg-desktop-portal zusammen mit dem für Ihren Desktop: xdg-desktop-portal-gnome (GNOME), xdg-desktop-portal-kde (KDE Plasma) oder xdg-desktop-portal-wlr (sway und andere wlroots-Desktops).</translation>
    </message>
    <message>
        <source>The desktop did not hand over a picture of the screen: the request was refused or cancelled.</source>
        <translation>Der Desktop hat kein Bild des Bildschirms übergeben: Die Anfrage wurde abgelehnt oder abgebrochen.</translation>
    </message>
    <message>
        <source>The desktop did not hand over a picture of the screen in time. It may be waiting for your permission: allow Quillion to take screenshots when the desktop asks (on GNOME: &quot;Allow Applications to Take Screenshots?&quot;), then try again. The README's Wayland section shows how to grant it once for good.</source>
        <translation>Der Desktop hat nicht rechtzeitig ein Bild des Bildschirms übergeben. Vielleicht wartet er auf Ihre Erlaubnis: Erlauben Sie Quillion Bildschirmfotos, wenn der Desktop fragt (unter GNOME: &quot;Anwendungen erlauben, Bildschirmfotos aufzunehmen?&quot;), und versuchen Sie es dann noch einmal. Der Wayland-Abschnitt der README zeigt, wie man es einmal für immer erlaubt.</translation>
    </message>
    <message>
        <source>The picture of the screen could not be read:
%1</source>
        <translation>Das Bild des Bildschirms konnte nicht gelesen werden:
%1</translation>
    </message>
    <message>
        <source>The file holds no picture.</source>
        <translation>Die Datei enthält kein Bild.</translation>
    </message>
    <message>
        <source>Reading &amp;Language</source>
        <translation>&amp;Erkennungssprache</translation>
    </message>
    <message>
        <source>&amp;Installed languages...</source>
        <translation>&amp;Installierte Sprachen...</translation>
    </message>
    <message>
        <source>Quillion reads the languages whose data is installed in the folder
%1

Several languages can be chosen at once; they are read together.

Further languages come with the package tesseract-ocr-&lt;code&gt;, for example:
sudo apt install tesseract-ocr-fra</source>
        <translation>Quillion liest die Sprachen, deren Daten im Ordner
%1
installiert sind.

Mehrere Sprachen können gleichzeitig gewählt werden; sie werden zusammen gelesen.

Weitere Sprachen kommen mit dem Paket tesseract-ocr-&lt;Kürzel&gt;, zum Beispiel:
sudo apt install tesseract-ocr-fra</translation>
    </message>
    <message>
        <source>The language data for %1 is not installed; Quillion reads %2 instead. Install the package %3 to read it.</source>
        <translation>Die Sprachdaten für %1 sind nicht installiert; Quillion liest stattdessen %2. Installieren Sie das Paket %3, um sie zu lesen.</translation>
    </message>
    <message>
        <source>The language data file %1 is damaged and cannot be loaded; Quillion reads %2 instead. Reinstall the package %3 to read it.</source>
        <translation>Die Sprachdatei %1 ist beschädigt und kann nicht geladen werden; Quillion liest stattdessen %2. Installieren Sie das Paket %3 neu, um sie zu lesen.</translation>
    </message>
    <message>
        <source>The language data file %1 is damaged and cannot be loaded, so Quillion cannot read text.
Reinstall the package %2:
sudo apt install --reinstall %2</source>
        <translation>Die Sprachdatei %1 ist beschädigt und kann nicht geladen werden; Quillion kann daher keinen Text lesen.
Installieren Sie das Paket %2 neu:
sudo apt install --reinstall %2</translation>
    </message>
    <message>
        <source>The settings could not be saved: their lock file %1 stays taken, by another program or left behind. Remove it if no Quillion is running.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: Ihre Sperrdatei %1 bleibt belegt, von einem anderen Programm oder als Überbleibsel. Entfernen Sie sie, wenn kein Quillion läuft.</translation>
    </message>
    <message>
        <source>The clipboard holds no readable picture: its picture of the type %1 is damaged or of a kind Quillion cannot read.</source>
        <translation>Die Zwischenablage enthält kein lesbares Bild: Ihr Bild vom Typ %1 ist beschädigt oder von einer Art, die Quillion nicht lesen kann.</translation>
    </message>
    <message>
        <source>(no folder with language data was found)</source>
        <translation>(kein Ordner mit Sprachdaten gefunden)</translation>
    </message>
    <message>
        <source>Line &amp;Breaks</source>
        <translation>&amp;Zeilenumbrüche</translation>
    </message>
    <message>
        <source>&amp;Keep as on the Screen</source>
        <translation>&amp;Wie auf dem Bildschirm</translation>
    </message>
    <message>
        <source>Join the Lines of &amp;Paragraphs</source>
        <translation>Zeilen eines &amp;Absatzes verbinden</translation>
    </message>
    <message>
        <source>All on &amp;One Line</source>
        <translation>Alles in &amp;einer Zeile</translation>
    </message>
    <message>
        <source>The QR code's content has been copied to the clipboard</source>
        <translation>Der Inhalt des QR-Codes wurde in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>The picture in the clipboard is too large to be read (%1 x %2 pixels). Quillion reads pictures of up to %3 million pixels; please copy a smaller part of it.</source>
        <translation>Das Bild in der Zwischenablage ist zu groß, um gelesen zu werden (%1 x %2 Pixel). Quillion liest Bilder bis zu %3 Millionen Pixel; bitte kopieren Sie einen kleineren Ausschnitt.</translation>
    </message>
    <message>
        <source>The picture could not be written to the temporary folder
%1
%2</source>
        <translation>Das Bild konnte nicht in den temporären Ordner geschrieben werden
%1
%2</translation>
    </message>
    <message>
        <source>The language data for %1 was looked for in
%2</source>
        <translation>Die Sprachdaten für %1 wurden gesucht in
%2</translation>
    </message>
    <message>
        <source>The setting could not be saved: the file %1 cannot be written. It applies until Quillion ends.</source>
        <translation>Die Einstellung konnte nicht gespeichert werden: Die Datei %1 ist nicht beschreibbar. Sie gilt, bis Quillion beendet wird.</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>The text could not be put on the clipboard.</source>
        <translation>Der Text konnte nicht in die Zwischenablage gelegt werden.</translation>
    </message>
    <message>
        <source>The temporary file could not be removed
%1
%2</source>
        <translation>Die temporäre Datei konnte nicht entfernt werden
%1
%2</translation>
    </message>
    <message>
        <source>Keep in Tra&amp;y</source>
        <translation>Im &amp;Infobereich halten</translation>
    </message>
    <message>
        <source>Start at Lo&amp;gin</source>
        <translation>Beim Anmelden &amp;starten</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcut...</source>
        <translation>Tasten&amp;kürzel...</translation>
    </message>
    <message>
        <source>Sho&amp;w Quillion</source>
        <translation>&amp;Quillion anzeigen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Beende&amp;n</translation>
    </message>
    <message>
        <source>This desktop has no tray to keep Quillion in (GNOME needs the AppIndicator extension for one), so Quillion keeps its window.</source>
        <translation>Dieser Desktop hat keinen Infobereich für Quillion (GNOME braucht dafür die Erweiterung AppIndicator), daher behält Quillion sein Fenster.</translation>
    </message>
    <message>
        <source>The start at login could not be changed:
%1</source>
        <translation>Der Start beim Anmelden konnte nicht geändert werden:
%1</translation>
    </message>
    <message>
        <source>Keyboard Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Press the keys that start Select Region from anywhere.
Esc cancels, Backspace removes the shortcut.</source>
        <translation>Drücken Sie die Tasten, die überall „Bereich auswählen“ starten.
Esc bricht ab, die Rücktaste entfernt das Tastenkürzel.</translation>
    </message>
    <message>
        <source>Shortcut now: %1</source>
        <translation>Tastenkürzel jetzt: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keines</translation>
    </message>
    <message>
        <source>Setting %1 up...</source>
        <translation>%1 wird eingerichtet...</translation>
    </message>
    <message>
        <source>%1 is held by another program. Please press other keys.</source>
        <translation>%1 ist von einem anderen Programm belegt. Bitte drücken Sie andere Tasten.</translation>
    </message>
    <message>
        <source>This desktop binds shortcuts in its own settings. Give a key there to the command
quillion --region</source>
        <translation>Dieser Desktop vergibt Tastenkürzel in seinen eigenen Einstellungen. Geben Sie dort dem Befehl
quillion --region
eine Taste.</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut: please add Ctrl, Alt or Super.</source>
        <translation>%1 kann kein Tastenkürzel sein: Bitte nehmen Sie Strg, Alt oder Super dazu.</translation>
    </message>
    <message>
        <source>The keyboard shortcut %1 is held by another program now; Quillion cannot take it.</source>
        <translation>Das Tastenkürzel %1 ist jetzt von einem anderen Programm belegt; Quillion kann es nicht nutzen.</translation>
    </message>
    <message>
        <source>Start with the dialog hidden in the tray.</source>
        <translation>Mit dem Dialog im Infobereich verborgen starten.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Das ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It cannot be read: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>It is neither a picture (PNG, JPEG, TIFF, WebP, BMP, GIF, PNM) nor a PDF file.</source>
        <translation>Das ist weder ein Bild (PNG, JPEG, TIFF, WebP, BMP, GIF, PNM) noch eine PDF-Datei.</translation>
    </message>
    <message>
        <source>It is damaged and cannot be decoded. %1</source>
        <translation>Die Datei ist beschädigt und kann nicht entschlüsselt werden. %1</translation>
    </message>
    <message>
        <source>The page is too large to be read (%1 x %2 pixels). Quillion reads pages of up to %3 million pixels.</source>
        <translation>Die Seite ist zu groß zum Lesen (%1 x %2 Pixel). Quillion liest Seiten mit bis zu %3 Millionen Pixeln.</translation>
    </message>
    <message>
        <source>The PDF file is encrypted; Quillion cannot open it without its password.</source>
        <translation>Die PDF-Datei ist verschlüsselt; ohne ihr Kennwort kann Quillion sie nicht öffnen.</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation>Die Datei ist größer als %1 MB.</translation>
    </message>
    <message>
        <source>It is not a file but a device or a socket.</source>
        <translation>Das ist keine Datei, sondern ein Gerät oder ein Socket.</translation>
    </message>
    <message>
        <source>(poppler cannot read it as a PDF)</source>
        <translation>(poppler kann sie nicht als PDF lesen)</translation>
    </message>
    <message>
        <source>The page could not be read: %1</source>
        <translation>Die Seite konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Read the text of picture files and PDF pages ("-": a picture on standard input) and write it to standard output; needs no display.</source>
        <translation>Den Text von Bilddateien und PDF-Seiten lesen ("-": ein Bild auf der Standardeingabe) und auf die Standardausgabe schreiben; braucht keine Anzeige.</translation>
    </message>
    <message>
        <source>With --file or --print: text (the default), tsv (one row per word with its box) or json (pages, lines, words and codes with their boxes).</source>
        <translation>Mit --file oder --print: text (Vorgabe), tsv (eine Zeile je Wort mit seinem Rahmen) oder json (Seiten, Zeilen, Wörter und Codes mit ihren Rahmen).</translation>
    </message>
    <message>
        <source>With --file: the reading languages, as Tesseract names them (deu+eng), in place of the settings' ones.</source>
        <translation>Mit --file: die Lesesprachen mit Tesseracts Namen (deu+eng) statt derer aus den Einstellungen.</translation>
    </message>
    <message>
        <source>With --file: keep, paragraphs or single, in place of the settings' line breaks.</source>
        <translation>Mit --file: keep, paragraphs oder single statt der Zeilenumbrüche aus den Einstellungen.</translation>
    </message>
    <message>
        <source>Unknown format "%1": use text, tsv or json.</source>
        <translation>Unbekanntes Format "%1": text, tsv oder json verwenden.</translation>
    </message>
    <message>
        <source>Unknown line breaks "%1": use keep, paragraphs or single.</source>
        <translation>Unbekannte Zeilenumbrüche "%1": keep, paragraphs oder single verwenden.</translation>
    </message>
    <message>
        <source>%1 goes with --file.</source>
        <translation>%1 gehört zu --file.</translation>
    </message>
    <message>
        <source>--format goes with --file or --print.</source>
        <translation>--format gehört zu --file oder --print.</translation>
    </message>
    <message>
        <source>--file reads files only; it goes with no source and no --print.</source>
        <translation>--file liest nur Dateien; es gehört zu keiner Quelle und keinem --print.</translation>
    </message>
    <message>
        <source>No language data for "%1" is installed (Debian's package %2); installed: %3.</source>
        <translation>Für "%1" sind keine Sprachdaten installiert (Debian-Paket %2); installiert: %3.</translation>
    </message>
    <message>
        <source>Exit status with --file: 0 when every file gave text, 1 when some gave none, 2 on wrong usage or when a file could not be read.</source>
        <translation>Rückgabewert mit --file: 0, wenn jede Datei Text ergab, 1, wenn eine keinen ergab, 2 bei falschem Aufruf oder wenn eine Datei nicht gelesen werden konnte.</translation>
    </message>
    <message>
        <source>%1 of %2 pages read</source>
        <translation>%1 von %2 Seiten gelesen</translation>
    </message>
    <message>
        <source>%1 of %2 pages read (%3)</source>
        <translation>%1 von %2 Seiten gelesen (%3)</translation>
    </message>
    <message>
        <source>The Tesseract OCR engine cannot load the languages %1 (data folder: %2).</source>
        <translation>Die Tesseract-Texterkennung kann die Sprachen %1 nicht laden (Datenordner: %2).</translation>
    </message>
    <message>
        <source>--file needs at least one file ("-" for standard input).</source>
        <translation>--file braucht mindestens eine Datei ("-" für die Standardeingabe).</translation>
    </message>
    <message>
        <source>Recent &amp;Texts</source>
        <translation>&amp;Letzte Texte</translation>
    </message>
    <message>
        <source>&amp;Keep Recent Texts</source>
        <translation>Letzte Texte &amp;behalten</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Texts</source>
        <translation>Letzte Texte &amp;löschen</translation>
    </message>
    <message>
        <source>(no texts read yet)</source>
        <translation>(noch keine Texte gelesen)</translation>
    </message>
    <message>
        <source>The recent texts could not be stored in
%1
%2</source>
        <translation>Die letzten Texte konnten nicht gespeichert werden in
%1
%2</translation>
    </message>
    <message>
        <source>The dropped picture is too large to be read (%1 x %2 pixels). Quillion reads pictures of up to %3 million pixels.</source>
        <translation>Das abgelegte Bild ist zu groß zum Lesen (%1 x %2 Pixel). Quillion liest Bilder mit bis zu %3 Millionen Pixeln.</translation>
    </message>
    <message>
        <source>The dropped file cannot be read:
%1
%2</source>
        <translation>Die abgelegte Datei kann nicht gelesen werden:
%1
%2</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>About Quillion</source>
        <translation>Über Quillion</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Quillion  Version %1</source>
        <translation>Quillion  Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Brantwick</source>
        <translation>Copyright © 2026 Brantwick</translation>
    </message>
    <message>
        <source>Quillion uses the Tesseract OCR engine! Tesseract is free software under the Apache License 2.0.</source>
        <translation>Quillion verwendet die Tesseract OCR Engine! Tesseract ist freie Software unter der Apache-Lizenz 2.0.</translation>
    </message>
    <message>
        <source>Screen Scan</source>
        <translation>Screen Scan</translation>
    </message>
    <message>
        <source>Select Region...</source>
        <translation>Bereich auswählen...</translation>
    </message>
    <message>
        <source>Screen Scan Result</source>
        <translation>Bildschirm OCR Ergebnis</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Select Region...</source>
        <translation>&amp;Bereich auswählen...</translation>
    </message>
    <message>
        <source>&amp;Foreground Window</source>
        <translation>&amp;Fenster im Vordergrund</translation>
    </message>
    <message>
        <source>Picture in &amp;Clipboard</source>
        <translation>Bild aus &amp;Zwischenablage</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Afrikaans</source>
        <translation>Afrikaans</translation>
    </message>
    <message>
        <source>Amharic</source>
        <translation>Amharisch</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Assamese</source>
        <translation>Assamesisch</translation>
    </message>
    <message>
        <source>Azerbaijani</source>
        <translation>Aserbaidschanisch</translation>
    </message>
    <message>
        <source>Azerbaijani (Cyrillic)</source>
        <translation>Aserbaidschanisch (kyrillisch)</translation>
    </message>
    <message>
        <source>Belarusian</source>
        <translation>Belarussisch</translation>
    </message>
    <message>
        <source>Bangla</source>
        <translation>Bengalisch</translation>
    </message>
    <message>
        <source>Tibetan</source>
        <translation>Tibetisch</translation>
    </message>
    <message>
        <source>Bosnian</source>
        <translation>Bosnisch</translation>
    </message>
    <message>
        <source>Breton</source>
        <translation>Bretonisch</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Bulgarisch</translation>
    </message>
    <message>
        <source>Catalan</source>
        <translation>Katalanisch</translation>
    </message>
    <message>
        <source>Cebuano</source>
        <translation>Cebuano</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <source>Chinese (Simplified)</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Chinese (Simplified, vertical)</source>
        <translation>Chinesisch (vereinfacht, senkrecht)</translation>
    </message>
    <message>
        <source>Chinese (Traditional)</source>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <source>Chinese (Traditional, vertical)</source>
        <translation>Chinesisch (traditionell, senkrecht)</translation>
    </message>
    <message>
        <source>Cherokee</source>
        <translation>Cherokee</translation>
    </message>
    <message>
        <source>Corsican</source>
        <translation>Korsisch</translation>
    </message>
    <message>
        <source>Welsh</source>
        <translation>Walisisch</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Dänisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>German (Fraktur)</source>
        <translation>Deutsch (Fraktur)</translation>
    </message>
    <message>
        <source>Divehi</source>
        <translation>Dhivehi</translation>
    </message>
    <message>
        <source>Dzongkha</source>
        <translation>Dzongkha</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Middle English</source>
        <translation>Mittelenglisch</translation>
    </message>
    <message>
        <source>Esperanto</source>
        <translation>Esperanto</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estnisch</translation>
    </message>
    <message>
        <source>Basque</source>
        <translation>Baskisch</translation>
    </message>
    <message>
        <source>Faroese</source>
        <translation>Färöisch</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>Persisch</translation>
    </message>
    <message>
        <source>Filipino</source>
        <translation>Filipino</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Middle French</source>
        <translation>Mittelfranzösisch</translation>
    </message>
    <message>
        <source>Western Frisian</source>
        <translation>Westfriesisch</translation>
    </message>
    <message>
        <source>Gaelic</source>
        <translation>Gälisch</translation>
    </message>
    <message>
        <source>Irish</source>
        <translation>Irisch</translation>
    </message>
    <message>
        <source>Galician</source>
        <translation>Galicisch</translation>
    </message>
    <message>
        <source>Ancient Greek</source>
        <translation>Altgriechisch</translation>
    </message>
    <message>
        <source>Gujarati</source>
        <translation>Gujarati</translation>
    </message>
    <message>
        <source>Haitian</source>
        <translation>Haitianisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Kroatisch</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Ungarisch</translation>
    </message>
    <message>
        <source>Armenian</source>
        <translation>Armenisch</translation>
    </message>
    <message>
        <source>Inuktitut</source>
        <translation>Inuktitut</translation>
    </message>
    <message>
        <source>Indonesian</source>
        <translation>Indonesisch</translation>
    </message>
    <message>
        <source>Icelandic</source>
        <translation>Isländisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Italian (old)</source>
        <translation>Italienisch (alt)</translation>
    </message>
    <message>
        <source>Javanese</source>
        <translation>Javanisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Japanese (vertical)</source>
        <translation>Japanisch (senkrecht)</translation>
    </message>
    <message>
        <source>Kannada</source>
        <translation>Kannada</translation>
    </message>
    <message>
        <source>Georgian</source>
        <translation>Georgisch</translation>
    </message>
    <message>
        <source>Georgian (old)</source>
        <translation>Georgisch (alt)</translation>
    </message>
    <message>
        <source>Kazakh</source>
        <translation>Kasachisch</translation>
    </message>
    <message>
        <source>Khmer</source>
        <translation>Khmer</translation>
    </message>
    <message>
        <source>Kyrgyz</source>
        <translation>Kirgisisch</translation>
    </message>
    <message>
        <source>Kurmanji</source>
        <translation>Kurmandschi</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Korean (vertical)</source>
        <translation>Koreanisch (senkrecht)</translation>
    </message>
    <message>
        <source>Lao</source>
        <translation>Laotisch</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latein</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Lettisch</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Litauisch</translation>
    </message>
    <message>
        <source>Luxembourgish</source>
        <translation>Luxemburgisch</translation>
    </message>
    <message>
        <source>Malayalam</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>Marathi</source>
        <translation>Marathi</translation>
    </message>
    <message>
        <source>Macedonian</source>
        <translation>Mazedonisch</translation>
    </message>
    <message>
        <source>Maltese</source>
        <translation>Maltesisch</translation>
    </message>
    <message>
        <source>Mongolian</source>
        <translation>Mongolisch</translation>
    </message>
    <message>
        <source>Maori</source>
        <translation>Maori</translation>
    </message>
    <message>
        <source>Malay</source>
        <translation>Malaiisch</translation>
    </message>
    <message>
        <source>Burmese</source>
        <translation>Birmanisch</translation>
    </message>
    <message>
        <source>Nepali</source>
        <translation>Nepalesisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norwegisch</translation>
    </message>
    <message>
        <source>Occitan</source>
        <translation>Okzitanisch</translation>
    </message>
    <message>
        <source>Odia</source>
        <translation>Oriya</translation>
    </message>
    <message>
        <source>Punjabi</source>
        <translation>Panjabi</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Pashto</source>
        <translation>Paschtu</translation>
    </message>
    <message>
        <source>Quechua</source>
        <translation>Quechua</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Rumänisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Sanskrit</source>
        <translation>Sanskrit</translation>
    </message>
    <message>
        <source>Sinhala</source>
        <translation>Singhalesisch</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Slowakisch</translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation>Slowenisch</translation>
    </message>
    <message>
        <source>Sindhi</source>
        <translation>Sindhi</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Spanish (old)</source>
        <translation>Spanisch (alt)</translation>
    </message>
    <message>
        <source>Albanian</source>
        <translation>Albanisch</translation>
    </message>
    <message>
        <source>Serbian</source>
        <translation>Serbisch</translation>
    </message>
    <message>
        <source>Serbian (Latin)</source>
        <translation>Serbisch (lateinisch)</translation>
    </message>
    <message>
        <source>Sundanese</source>
        <translation>Sundanesisch</translation>
    </message>
    <message>
        <source>Swahili</source>
        <translation>Suaheli</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <source>Syriac</source>
        <translation>Syrisch</translation>
    </message>
    <message>
        <source>Tamil</source>
        <translation>Tamil</translation>
    </message>
    <message>
        <source>Tatar</source>
        <translation>Tatarisch</translation>
    </message>
    <message>
        <source>Telugu</source>
        <translation>Telugu</translation>
    </message>
    <message>
        <source>Tajik</source>
        <translation>Tadschikisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>Tigrinya</source>
        <translation>Tigrinya</translation>
    </message>
    <message>
        <source>Tongan</source>
        <translation>Tongaisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Uyghur</source>
        <translation>Uigurisch</translation>
    </message>
    <message>
        <source>Ukrainian</source>
        <translation>Ukrainisch</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>Urdu</translation>
    </message>
    <message>
        <source>Uzbek</source>
        <translation>Usbekisch</translation>
    </message>
    <message>
        <source>Uzbek (Cyrillic)</source>
        <translation>Usbekisch (kyrillisch)</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamesisch</translation>
    </message>
    <message>
        <source>Yiddish</source>
        <translation>Jiddisch</translation>
    </message>
    <message>
        <source>Yoruba</source>
        <translation>Yoruba</translation>
    </message>
    <message>
        <source>Arabic script</source>
        <translation>Arabische Schrift</translation>
    </message>
    <message>
        <source>Armenian script</source>
        <translation>Armenische Schrift</translation>
    </message>
    <message>
        <source>Bengali script</source>
        <translation>Bengalische Schrift</translation>
    </message>
    <message>
        <source>Canadian Aboriginal script</source>
        <translation>Kanadische Silben-Schrift</translation>
    </message>
    <message>
        <source>Cherokee script</source>
        <translation>Cherokee-Schrift</translation>
    </message>
    <message>
        <source>Cyrillic script</source>
        <translation>Kyrillische Schrift</translation>
    </message>
    <message>
        <source>Devanagari script</source>
        <translation>Devanagari-Schrift</translation>
    </message>
    <message>
        <source>Ethiopic script</source>
        <translation>Äthiopische Schrift</translation>
    </message>
    <message>
        <source>Fraktur script</source>
        <translation>Fraktur-Schrift</translation>
    </message>
    <message>
        <source>Georgian script</source>
        <translation>Georgische Schrift</translation>
    </message>
    <message>
        <source>Greek script</source>
        <translation>Griechische Schrift</translation>
    </message>
    <message>
        <source>Gujarati script</source>
        <translation>Gujarati-Schrift</translation>
    </message>
    <message>
        <source>Gurmukhi script</source>
        <translation>Gurmukhi-Schrift</translation>
    </message>
    <message>
        <source>Simplified Han script</source>
        <translation>Vereinfachte chinesische Schrift</translation>
    </message>
    <message>
        <source>Simplified Han script (vertical)</source>
        <translation>Vereinfachte chinesische Schrift (senkrecht)</translation>
    </message>
    <message>
        <source>Traditional Han script</source>
        <translation>Traditionelle chinesische Schrift</translation>
    </message>
    <message>
        <source>Traditional Han script (vertical)</source>
        <translation>Traditionelle chinesische Schrift (senkrecht)</translation>
    </message>
    <message>
        <source>Hangul script</source>
        <translation>Hangul-Schrift</translation>
    </message>
    <message>
        <source>Hangul script (vertical)</source>
        <translation>Hangul-Schrift (senkrecht)</translation>
    </message>
    <message>
        <source>Hebrew script</source>
        <translation>Hebräische Schrift</translation>
    </message>
    <message>
        <source>Japanese script</source>
        <translation>Japanische Schrift</translation>
    </message>
    <message>
        <source>Japanese script (vertical)</source>
        <translation>Japanische Schrift (senkrecht)</translation>
    </message>
    <message>
        <source>Kannada script</source>
        <translation>Kannada-Schrift</translation>
    </message>
    <message>
        <source>Khmer script</source>
        <translation>Khmer-Schrift</translation>
    </message>
    <message>
        <source>Lao script</source>
        <translation>Laotische Schrift</translation>
    </message>
    <message>
        <source>Latin script</source>
        <translation>Lateinische Schrift</translation>
    </message>
    <message>
        <source>Malayalam script</source>
        <translation>Malayalam-Schrift</translation>
    </message>
    <message>
        <source>Myanmar script</source>
        <translation>Birmanische Schrift</translation>
    </message>
    <message>
        <source>Oriya script</source>
        <translation>Oriya-Schrift</translation>
    </message>
    <message>
        <source>Sinhala script</source>
        <translation>Singhalesische Schrift</translation>
    </message>
    <message>
        <source>Syriac script</source>
        <translation>Syrische Schrift</translation>
    </message>
    <message>
        <source>Tamil script</source>
        <translation>Tamilische Schrift</translation>
    </message>
    <message>
        <source>Telugu script</source>
        <translation>Telugu-Schrift</translation>
    </message>
    <message>
        <source>Thaana script</source>
        <translation>Thaana-Schrift</translation>
    </message>
    <message>
        <source>Thai script</source>
        <translation>Thailändische Schrift</translation>
    </message>
    <message>
        <source>Tibetan script</source>
        <translation>Tibetische Schrift</translation>
    </message>
    <message>
        <source>Vietnamese script</source>
        <translation>Vietnamesische Schrift</translation>
    </message>
</context>
</TS>
