<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CallFlow</name>
    <message>
        <source>User</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Send side</source>
        <translation>Sendeseite</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>Receive side</source>
        <translation>Empfangsseite</translation>
    </message>
</context>
<context>
    <name>CallListModel</name>
    <message>
        <source>connected %1</source>
        <translation>verbunden mit %1</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>All frames</source>
        <translation>Alle Rahmen</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>(not ended)</source>
        <translation>(nicht beendet)</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>TEI</source>
        <translation>TEI</translation>
    </message>
    <message>
        <source>CR</source>
        <translation>CR</translation>
    </message>
    <message>
        <source>Calling → called</source>
        <translation>A-Nr. → B-Nr.</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Zeiten</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Cause</source>
        <translation>Auslösegrund</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>Gebühren</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Probleme</translation>
    </message>
</context>
<context>
    <name>FrameListModel</name>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>TEI</source>
        <translation>TEI</translation>
    </message>
    <message>
        <source>CR</source>
        <translation>CR</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
</context>
<context>
    <name>OutputJobs</name>
    <message>
        <source>Saved &apos;%1&apos; (%2)</source>
        <translation>&apos;%1&apos; gespeichert (%2)</translation>
    </message>
    <message>
        <source>Exported &apos;%1&apos; (%2)</source>
        <translation>&apos;%1&apos; exportiert (%2)</translation>
    </message>
    <message>
        <source>Saving &apos;%1&apos;...</source>
        <translation>&apos;%1&apos; wird gespeichert...</translation>
    </message>
    <message>
        <source>Printing &apos;%1&apos;...</source>
        <translation>&apos;%1&apos; wird gedruckt...</translation>
    </message>
    <message>
        <source>Printed 1 page</source>
        <translation>1 Seite gedruckt</translation>
    </message>
    <message>
        <source>Printed %1 pages</source>
        <translation>%1 Seiten gedruckt</translation>
    </message>
    <message>
        <source>Printing cancelled</source>
        <translation>Drucken abgebrochen</translation>
    </message>
    <message>
        <source>Printing cancelled; the printer got 1 of 1 page</source>
        <translation>Drucken abgebrochen; der Drucker hat 1 von 1 Seite erhalten</translation>
    </message>
    <message>
        <source>Printing cancelled; the printer got %1 of %2 pages</source>
        <translation>Drucken abgebrochen; der Drucker hat %1 von %2 Seiten erhalten</translation>
    </message>
    <message>
        <source>The preview shows the first %1 of %2 pages</source>
        <translation>Die Vorschau zeigt die ersten %1 von %2 Seiten</translation>
    </message>
</context>
<context>
    <name>PrintLines</name>
    <message>
        <source>page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>linkscribe::AboutBox</name>
    <message>
        <source>version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>trace formats </source>
        <translation>Trace-Formate </translation>
    </message>
    <message>
        <source>program folder</source>
        <translation>Programmordner</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>installiert</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>linkscribe::CallFlowView</name>
    <message>
        <source>Call flow</source>
        <translation>Verbindungsablauf</translation>
    </message>
    <message>
        <source>Choose a call in the call list to see its messages here.</source>
        <translation>Wählen Sie eine Verbindung in der Verbindungsliste, um hier ihre Nachrichten zu sehen.</translation>
    </message>
    <message>
        <source>Frame %1: %2</source>
        <translation>Rahmen %1: %2</translation>
    </message>
    <message>
        <source>Save as S&amp;VG...</source>
        <translation>Als S&amp;VG speichern...</translation>
    </message>
    <message>
        <source>Save as P&amp;NG...</source>
        <translation>Als P&amp;NG speichern...</translation>
    </message>
    <message>
        <source>P&amp;rint...</source>
        <translation>&amp;Drucken...</translation>
    </message>
</context>
<context>
    <name>linkscribe::DecodeView</name>
    <message>
        <source>Decoded text</source>
        <translation>Dekodierter Text</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles aus&amp;wählen</translation>
    </message>
</context>
<context>
    <name>linkscribe::Document</name>
    <message>
        <source>The folder of &apos;%1&apos; is not writable: the decode is kept in &apos;%2&apos;</source>
        <translation>Der Ordner von &apos;%1&apos; ist nicht beschreibbar: die Dekodierung liegt in &apos;%2&apos;</translation>
    </message>
    <message>
        <source>all files (*)</source>
        <translation>alle Dateien (*)</translation>
    </message>
    <message>
        <source>alz files (*.alz)</source>
        <translation>alz-Dateien (*.alz)</translation>
    </message>
    <message>
        <source>trace files (*.trc)</source>
        <translation>Trace-Dateien (*.trc)</translation>
    </message>
    <message>
        <source>text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>excel files (*.csv)</source>
        <translation>Excel-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>traces (*.trc *.log *.txt)</source>
        <translation>Traces (*.trc *.log *.txt)</translation>
    </message>
    <message>
        <source>captures (*.pcap *.pcapng *.cap)</source>
        <translation>Mitschnitte (*.pcap *.pcapng *.cap)</translation>
    </message>
    <message>
        <source>rich text format (*.rtf)</source>
        <translation>Rich Text Format (*.rtf)</translation>
    </message>
    <message>
        <source>Export cancelled</source>
        <translation>Export abgebrochen</translation>
    </message>
    <message>
        <source>Conversion cancelled</source>
        <translation>Konvertierung abgebrochen</translation>
    </message>
    <message>
        <source>LinkScribe documents (*.sup)</source>
        <translation>LinkScribe-Dokumente (*.sup)</translation>
    </message>
    <message>
        <source>Save cancelled</source>
        <translation>Speichern abgebrochen</translation>
    </message>
    <message>
        <source>pcapng captures (*.pcapng)</source>
        <translation>pcapng-Mitschnitte (*.pcapng)</translation>
    </message>
    <message>
        <source>Export to Capture</source>
        <translation>Als Mitschnitt exportieren</translation>
    </message>
</context>
<context>
    <name>linkscribe::FilterPanel</name>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;No Receiver Ready</source>
        <translation>&amp;Keine RR-Rahmen</translation>
    </message>
    <message>
        <source>&amp;Card No.</source>
        <translation>Karten-&amp;Nr.</translation>
    </message>
    <message>
        <source>&amp;Port No.</source>
        <translation>&amp;Port-Nr.</translation>
    </message>
    <message>
        <source>Call &amp;Reference</source>
        <translation>Call-&amp;Referenz</translation>
    </message>
    <message>
        <source>&amp;TEI</source>
        <translation>&amp;TEI</translation>
    </message>
    <message>
        <source>Card number</source>
        <translation>Kartennummer</translation>
    </message>
    <message>
        <source>Port number</source>
        <translation>Portnummer</translation>
    </message>
    <message>
        <source>Call reference</source>
        <translation>Call-Referenz</translation>
    </message>
    <message>
        <source>TEI</source>
        <translation>TEI</translation>
    </message>
    <message>
        <source>Card No. filter</source>
        <translation>Filter Kartennummer</translation>
    </message>
    <message>
        <source>Port No. filter</source>
        <translation>Filter Portnummer</translation>
    </message>
    <message>
        <source>Call Reference filter</source>
        <translation>Filter Call-Referenz</translation>
    </message>
    <message>
        <source>TEI filter</source>
        <translation>Filter TEI</translation>
    </message>
</context>
<context>
    <name>linkscribe::FindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Nur ganzes &amp;Wort</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>W&amp;rap around</source>
        <translation>&amp;Umschließen</translation>
    </message>
    <message>
        <source>Only in frames the frame &amp;list shows</source>
        <translation>Nur in Rahmen, die die Rahmen&amp;liste zeigt</translation>
    </message>
    <message>
        <source>Hits in frames that the list&apos;s filter or the chosen call leaves out are passed over</source>
        <translation>Treffer in Rahmen, die der Filter der Liste oder die gewählte Verbindung auslässt, werden übergangen</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Nach un&amp;ten</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>We&amp;itersuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>linkscribe::FrameListPanel</name>
    <message>
        <source>&lt;p&gt;Shows the frames, and the calls and interfaces, that every term passes; terms are separated by blanks.&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;word&lt;/b&gt;&lt;/td&gt;&lt;td&gt;the summary holds it, in any case; &quot;two words&quot; in quotes&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;SETUP&lt;/b&gt;, &lt;b&gt;RR&lt;/b&gt;&lt;/td&gt;&lt;td&gt;in capitals: the message, or the frame type, is exactly that (&quot;RELEASE COMPLETE&quot;)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;12&lt;/b&gt;, &lt;b&gt;10-20&lt;/b&gt;&lt;/td&gt;&lt;td&gt;the frame number, a range of them&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;tei:65&lt;/b&gt;, &lt;b&gt;cr:5&lt;/b&gt;&lt;/td&gt;&lt;td&gt;TEI, call reference&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;cause:34&lt;/b&gt;, &lt;b&gt;msg:setup&lt;/b&gt;&lt;/td&gt;&lt;td&gt;any field of the scripts: cause, message, calling, called, connected, charging, flag ...; a number takes a cause by its value, 0301* every text that begins so&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;problem:REJ&lt;/b&gt;, &lt;b&gt;problem:*&lt;/b&gt;&lt;/td&gt;&lt;td&gt;a problem of that kind (of any) names the frame; &lt;b&gt;outcome:busy&lt;/b&gt; of a call&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;time:14:02&lt;/b&gt;, &lt;b&gt;dir:send&lt;/b&gt;&lt;/td&gt;&lt;td&gt;any part of the time or the direction&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;!term&lt;/b&gt;&lt;/td&gt;&lt;td&gt;the term does not hold&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;p&gt;Zeigt die Rahmen, die Verbindungen und die Schnittstellen, die jeder Begriff durchlässt; die Begriffe werden durch Leerzeichen getrennt.&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Wort&lt;/b&gt;&lt;/td&gt;&lt;td&gt;die Zusammenfassung enthält es, gleich in welcher Schreibweise; &quot;zwei Wörter&quot; in Anführungszeichen&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;SETUP&lt;/b&gt;, &lt;b&gt;RR&lt;/b&gt;&lt;/td&gt;&lt;td&gt;in Großbuchstaben: die Nachricht oder der Rahmentyp ist genau das (&quot;RELEASE COMPLETE&quot;)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;12&lt;/b&gt;, &lt;b&gt;10-20&lt;/b&gt;&lt;/td&gt;&lt;td&gt;die Rahmennummer, ein Bereich davon&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;tei:65&lt;/b&gt;, &lt;b&gt;cr:5&lt;/b&gt;&lt;/td&gt;&lt;td&gt;TEI, Call Reference&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;cause:34&lt;/b&gt;, &lt;b&gt;msg:setup&lt;/b&gt;&lt;/td&gt;&lt;td&gt;jedes Feld der Skripte: cause, message, calling, called, connected, charging, flag ...; eine Zahl trifft einen Auslösegrund über seinen Wert, 0301* jeden Text, der so beginnt&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;problem:REJ&lt;/b&gt;, &lt;b&gt;problem:*&lt;/b&gt;&lt;/td&gt;&lt;td&gt;ein Problem dieser (irgendeiner) Art nennt den Rahmen; &lt;b&gt;outcome:busy&lt;/b&gt; einer Verbindung&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;time:14:02&lt;/b&gt;, &lt;b&gt;dir:send&lt;/b&gt;&lt;/td&gt;&lt;td&gt;ein Teil der Zeit oder der Richtung&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;!Begriff&lt;/b&gt;&lt;/td&gt;&lt;td&gt;der Begriff trifft nicht zu&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
    <message>
        <source>Export &amp;Frames as CSV...</source>
        <translation>&amp;Rahmen als CSV exportieren...</translation>
    </message>
    <message>
        <source>Write the frames the list shows, in its order, as a CSV file</source>
        <translation>Die Rahmen, die die Liste zeigt, in ihrer Reihenfolge als CSV-Datei schreiben</translation>
    </message>
    <message>
        <source>Export &amp;Calls as CSV...</source>
        <translation>&amp;Verbindungen als CSV exportieren...</translation>
    </message>
    <message>
        <source>Write the interfaces and calls the list shows as a CSV file</source>
        <translation>Die Schnittstellen und Verbindungen, die die Liste zeigt, als CSV-Datei schreiben</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Export the frames or the calls as CSV</source>
        <translation>Die Rahmen oder die Verbindungen als CSV exportieren</translation>
    </message>
    <message>
        <source>Filter: words, SETUP, 12, tei:65, cr:5, cause:34, !RR</source>
        <translation>Filter: Wörter, SETUP, 12, tei:65, cr:5, cause:34, !RR</translation>
    </message>
    <message>
        <source>Frame filter</source>
        <translation>Rahmenfilter</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>1 frame</source>
        <translation>1 Rahmen</translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation>%1 Rahmen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>1 call</source>
        <translation>1 Verbindung</translation>
    </message>
    <message>
        <source>%1 calls</source>
        <translation>%1 Verbindungen</translation>
    </message>
    <message>
        <source>, %1 of %2</source>
        <translation>, %1 von %2</translation>
    </message>
    <message>
        <source>&amp;Copy Row</source>
        <translation>Zeile &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Summary</source>
        <translation>&amp;Zusammenfassung kopieren</translation>
    </message>
    <message>
        <source>&amp;Export Selection as CSV...</source>
        <translation>Auswahl als CSV &amp;exportieren...</translation>
    </message>
    <message>
        <source>Show Call &amp;Flow</source>
        <translation>Verbindungs&amp;ablauf zeigen</translation>
    </message>
</context>
<context>
    <name>linkscribe::HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Couldn&apos;t find the help file &apos;ISDNHelp.rtf&apos;!</source>
        <translation>Die Hilfedatei &apos;ISDNHelp.rtf&apos; wurde nicht gefunden!</translation>
    </message>
</context>
<context>
    <name>linkscribe::MainWindow</name>
    <message>
        <source>E&amp;xport to Capture...</source>
        <translation>Als Mitschnitt e&amp;xportieren...</translation>
    </message>
    <message>
        <source>The kept frames as a pcap capture, for Wireshark</source>
        <translation>Die behaltenen Rahmen als pcap-Mitschnitt, für Wireshark</translation>
    </message>
    <message>
        <source>&amp;Frame List</source>
        <translation>&amp;Rahmenliste</translation>
    </message>
    <message>
        <source>Frame List</source>
        <translation>Rahmenliste</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find the next hit</source>
        <translation>Den nächsten Treffer suchen</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>Find the hit before</source>
        <translation>Den vorigen Treffer suchen</translation>
    </message>
    <message>
        <source>&amp;Go to Frame...</source>
        <translation>&amp;Gehe zu Rahmen...</translation>
    </message>
    <message>
        <source>Go to a frame number</source>
        <translation>Zu einer Rahmennummer gehen</translation>
    </message>
    <message>
        <source>&amp;Switch between List and Text</source>
        <translation>Zwischen Liste und Text &amp;wechseln</translation>
    </message>
    <message>
        <source>From the frame list to the text and back</source>
        <translation>Von der Rahmenliste zum Text und zurück</translation>
    </message>
    <message>
        <source>Filte&amp;r Frames</source>
        <translation>Rahmen &amp;filtern</translation>
    </message>
    <message>
        <source>The frame list&apos;s filter box</source>
        <translation>Das Filterfeld der Rahmenliste</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Call list</source>
        <translation>Verbindungsliste</translation>
    </message>
    <message>
        <source>Frame list</source>
        <translation>Rahmenliste</translation>
    </message>
    <message>
        <source>Convert the trace again with these filters (F5)</source>
        <translation>Den Trace mit diesen Filtern erneut konvertieren (F5)</translation>
    </message>
    <message>
        <source>Stop the conversion (Esc)</source>
        <translation>Die Konvertierung abbrechen (Esc)</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>Fortschritt der Konvertierung</translation>
    </message>
    <message>
        <source>Call Flow</source>
        <translation>Verbindungsablauf</translation>
    </message>
    <message>
        <source>Call F&amp;low</source>
        <translation>Verbindungs&amp;ablauf</translation>
    </message>
    <message>
        <source>The messages of the chosen call as a picture</source>
        <translation>Die Nachrichten der gewählten Verbindung als Bild</translation>
    </message>
    <message>
        <source>No frames found in &apos;%1&apos;: not a Tevitel, Capidog or W@tchUSB trace</source>
        <translation>Keine Rahmen in &apos;%1&apos; gefunden: kein Tevitel-, Capidog- oder W@tchUSB-Trace</translation>
    </message>
    <message>
        <source>The program folder &apos;%1&apos; does not exist</source>
        <translation>Der Programmordner &apos;%1&apos; existiert nicht</translation>
    </message>
    <message>
        <source>The program folder &apos;%1&apos; is not a folder</source>
        <translation>Der Programmordner &apos;%1&apos; ist kein Ordner</translation>
    </message>
    <message>
        <source>No decoding scripts: &apos;%1&apos; does not exist</source>
        <translation>Keine Dekodierskripte: &apos;%1&apos; existiert nicht</translation>
    </message>
    <message>
        <source>Find went on from the end of the text</source>
        <translation>Suche am Ende des Textes fortgesetzt</translation>
    </message>
    <message>
        <source>Find went on from the top of the text</source>
        <translation>Suche am Anfang des Textes fortgesetzt</translation>
    </message>
    <message>
        <source>was not found.</source>
        <translation>wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>was not found between the start of the text and the cursor.</source>
        <translation>wurde zwischen dem Anfang des Textes und der Schreibmarke nicht gefunden.</translation>
    </message>
    <message>
        <source>There is no frame to go to</source>
        <translation>Es gibt keinen Rahmen, zu dem gesprungen werden kann</translation>
    </message>
    <message>
        <source>Go to frame number:</source>
        <translation>Gehe zu Rahmennummer:</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG picture (*.svg)</source>
        <translation>SVG-Bild (*.svg)</translation>
    </message>
    <message>
        <source>1 frame read</source>
        <translation>1 Rahmen gelesen</translation>
    </message>
    <message>
        <source>%1 frames read</source>
        <translation>%1 Rahmen gelesen</translation>
    </message>
    <message>
        <source>1 call</source>
        <translation>1 Verbindung</translation>
    </message>
    <message>
        <source>%1 calls</source>
        <translation>%1 Verbindungen</translation>
    </message>
    <message>
        <source>%1, %2 kept, %3</source>
        <translation>%1, %2 behalten, %3</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
</context>
<context>
    <name>linkscribe::RecentFilesMenu</name>
    <message>
        <source>Recent &amp;Files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (nicht gefunden)</translation>
    </message>
    <message>
        <source>No traces opened yet</source>
        <translation>Noch kein Trace geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Decodes ISDN D-channel traces (Tevitel, Capidog and W@tchUSB text logs, pcap and pcapng captures of LAPD frames) with the script files of the program folder.</source>
        <translation>Dekodiert ISDN-D-Kanal-Traces (Textprotokolle von Tevitel, Capidog und W@tchUSB, pcap- und pcapng-Mitschnitte von LAPD-Rahmen) mit den Skriptdateien des Programmordners.</translation>
    </message>
    <message>
        <source>The program folder, holding ScriptFiles/ and ISDNlanguage.txt (default: the current directory when it holds ScriptFiles/, else the user&apos;s program folder).</source>
        <translation>Der Programmordner mit ScriptFiles/ und ISDNlanguage.txt (Vorgabe: das aktuelle Verzeichnis, wenn es ScriptFiles/ enthält, sonst der Programmordner des Benutzers).</translation>
    </message>
    <message>
        <source>The trace file converted at start.</source>
        <translation>Die beim Start konvertierte Trace-Datei.</translation>
    </message>
</context>
</TS>
