<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CallFlow</name>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive side</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallListModel</name>
    <message>
        <source>connected %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(not ended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calling → called</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameListModel</name>
    <message>
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::AboutBox</name>
    <message>
        <source>version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trace formats </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::CallFlowView</name>
    <message>
        <source>Call flow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a call in the call list to see its messages here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as S&amp;VG...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as P&amp;NG...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rint...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::DecodeView</name>
    <message>
        <source>Decoded text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::Document</name>
    <message>
        <source>The folder of &apos;%1&apos; is not writable: the decode is kept in &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alz files (*.alz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trace files (*.trc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>excel files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>traces (*.trc *.log *.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>captures (*.pcap *.pcapng *.cap)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rich text format (*.rtf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>capture files (*.pcap)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::FilterPanel</name>
    <message>
        <source>&amp;Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No Receiver Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Card No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Port No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call &amp;Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;TEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card No. filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port No. filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call Reference filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEI filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::FindDialog</name>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W&amp;rap around</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only in frames the frame &amp;list shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hits in frames that the list&apos;s filter or the chosen call leaves out are passed over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::FrameListPanel</name>
    <message>
        <source>&lt;p&gt;Shows the frames, and the calls and interfaces, that every term passes; terms are separated by blanks.&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;word&lt;/b&gt;&lt;/td&gt;&lt;td&gt;the summary holds it, in any case; &quot;two words&quot; in quotes&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;SETUP&lt;/b&gt;, &lt;b&gt;RR&lt;/b&gt;&lt;/td&gt;&lt;td&gt;in capitals: the message, or the frame type, is exactly that (&quot;RELEASE COMPLETE&quot;)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;12&lt;/b&gt;, &lt;b&gt;10-20&lt;/b&gt;&lt;/td&gt;&lt;td&gt;the frame number, a range of them&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;tei:65&lt;/b&gt;, &lt;b&gt;cr:5&lt;/b&gt;&lt;/td&gt;&lt;td&gt;TEI, call reference&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;cause:34&lt;/b&gt;, &lt;b&gt;msg:setup&lt;/b&gt;&lt;/td&gt;&lt;td&gt;any field of the scripts: cause, message, calling, called, connected, charging, flag ...; a number takes a cause by its value, 0301* every text that begins so&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;problem:REJ&lt;/b&gt;, &lt;b&gt;problem:*&lt;/b&gt;&lt;/td&gt;&lt;td&gt;a problem of that kind (of any) names the frame; &lt;b&gt;outcome:busy&lt;/b&gt; of a call&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;time:14:02&lt;/b&gt;, &lt;b&gt;dir:send&lt;/b&gt;&lt;/td&gt;&lt;td&gt;any part of the time or the direction&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;!term&lt;/b&gt;&lt;/td&gt;&lt;td&gt;the term does not hold&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;Frames as CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the frames the list shows, in its order, as a CSV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;Calls as CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the interfaces and calls the list shows as a CSV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the frames or the calls as CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter: words, SETUP, 12, tei:65, cr:5, cause:34, !RR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::HelpWindow</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t find the help file &apos;ISDNHelp.rtf&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkscribe::MainWindow</name>
    <message>
        <source>E&amp;xport to Capture...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kept frames as a pcap capture, for Wireshark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Frame List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the next hit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the hit before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to Frame...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to a frame number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Switch between List and Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From the frame list to the text and back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filte&amp;r Frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The frame list&apos;s filter box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert the trace again with these filters (F5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the conversion (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call Flow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call F&amp;low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The messages of the chosen call as a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No frames found in &apos;%1&apos;: not a Tevitel, Capidog or W@tchUSB trace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program folder &apos;%1&apos; does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program folder &apos;%1&apos; is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No decoding scripts: &apos;%1&apos; does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find went on from the end of the text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find went on from the top of the text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>was not found between the start of the text and the cursor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no frame to go to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to frame number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVG picture (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported &apos;%1&apos; (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 frame read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 frames read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 kept, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved &apos;%1&apos; (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Decodes ISDN D-channel traces (Tevitel, Capidog and W@tchUSB text logs, pcap and pcapng captures of LAPD frames) with the script files of the program folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program folder, holding ScriptFiles/ and ISDNlanguage.txt (default: the current directory when it holds ScriptFiles/, else the user&apos;s program folder).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The trace file converted at start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
