#pragma once
// Sending e-mail over SMTP with libcurl: implicit TLS (port 465 style),
// STARTTLS or none, with user and password, plain text or HTML, attachments.
#include <QString>
#include <QStringList>

struct TContaSmtp {
    QString host, porta, usuario, senha;
    enum class Seguranca { Nenhuma, SSL, STARTTLS } seguranca = Seguranca::Nenhuma;
    int limiteMs = 30000;
    QString arquivoCAs;   // CA bundle to trust; empty: the system's
};

// One message to send (the program-wide account record is the data core's TEmail).
struct TMensagemEmail {
    QString remetente, nomeRemetente;
    QStringList para;
    QString assunto, corpo;
    bool html = false;
    bool confirmarLeitura = false;
    QStringList anexos;   // files
    bool anexosEmLinha = false;  // the files shown within the message (inline), each under its file name
};

namespace ClienteSmtp {
// Sends; false with libcurl's error text in `erro` (English, for the advice table).
bool Enviar(const TContaSmtp& conta, const TMensagemEmail& email, QString* erro);
}
