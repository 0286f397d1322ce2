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
        <source>Failed to initialize COM!</source>
        <translation>COM Initialisierung ist fehlgeschlagen!</translation>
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
        <source>Exit status with --print: 0 when text was delivered, 1 when none was found or the selection was cancelled, 2 on wrong usage.</source>
        <translation>Rückgabewert mit --print: 0, wenn Text übergeben wurde, 1, wenn keiner gefunden oder die Auswahl abgebrochen wurde, 2 bei falschem Aufruf.</translation>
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
</TS>
