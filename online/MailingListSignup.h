#pragma once
// The mailing-list sign-up's one form post to the maker's web form.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace online {

// The web form's server: the preference "MailingListServerAddress", by
// default the maker's, without a trailing "/".
QString MailingListServerSetting();
inline constexpr const char* DefaultMailingListServer = "https://www.quorvane.example";

// The form's address on `serverAddress`; an invalid address unless it is
// https: the e-mail address never travels in the clear.
QUrl MailingListFormAddress(const QString& serverAddress);

// The form data: the one field "Email" with the text exactly as typed, in the
// encoding of HTML forms.
QByteArray MailingListFormBody(const QString& email);

// Posts the form and returns at once; the reply is never looked at, and a
// request still under way after `cutOffMilliseconds` is cut off. False when
// the server's address is not an https address (nothing is sent).
bool SendMailingListSignup(const QString& serverAddress, const QString& email, int cutOffMilliseconds = 3000);

}  // namespace online
