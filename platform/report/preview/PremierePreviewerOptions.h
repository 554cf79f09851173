// What a report tells its preview: report name, proposed output file names,
// the report itself, and the switches and passwords of the outputs. A report
// clears the whole group (texts blank, numbers 0, references null) and sets
// what it needs; the preview works on its own copy.
#pragma once

#include <cstdint>
#include <string>

namespace report {

class Report;

struct PremierePreviewerOptions {
    std::string REPORTNAME;
    std::string REPORTDESCRIPTION;
    std::string EMAILTO;
    std::string EMAILTEMPLATE;
    std::string EMAILTEMPLATEHTML;
    std::string* EMAILTEXT = nullptr;
    std::string* EMAILTEXTHTML = nullptr;
    std::string PDFFILENAME;
    std::string EXCELFILENAME;
    std::string WORDFILENAME;
    std::string CLOUDFILENAME;
    std::string DROPBOXFOLDER;
    std::string GOOGLEDRIVEFOLDER;
    std::string ONEDRIVEFOLDER;
    std::int32_t HIDEWINDOW = 0;
    std::int32_t AUTOMATIC = 0;
    std::int32_t OPENDOCUMENT = 0;
    std::string DESTINATION;
    std::int32_t ALLOWPAGESELECTIONS = 0;
    std::string RECIPIENTNAME;
    std::string ATTACHMENTLIST;
    std::int32_t RETURNIFEMAILWASSENT = 0;
    std::int32_t COPIES = 0;
    std::int32_t PREVENTEMAILCHANGE = 0;
    std::int32_t PREVENTFILENAMECHANGE = 0;
    std::string EMAILSUBJECT;
    std::string PRINTER;
    Report* REPORT = nullptr;
    std::int32_t PDFPERMISSIONS = 0;
    std::string PDFUSERPASSWORD;
    std::string PDFOWNERPASSWORD;
    std::string EXCELOPENPASSWORD;
    std::string EXCELEDITPASSWORD;
    std::string WORDOPENPASSWORD;
    std::string WORDEDITPASSWORD;
    std::string EMAILSIGNATURE;
    std::string EMAILSYNOPSIS;
    void* USERDATA = nullptr;

    void clear() { *this = PremierePreviewerOptions(); }
};

}  // namespace report
