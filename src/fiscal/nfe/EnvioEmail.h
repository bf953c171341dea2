#pragma once
// Sending fiscal documents and files by e-mail with the company's SMTP
// account: the NF-e sent without a window (XML and DANFE), and the rules of
// the "Enviar Email" window (what must be filled, what is sent, the texts the
// user reads).
#include "fiscal/nfe/EmailSMTP.h"

#include <QString>
#include <QStringList>
#include <functional>

class TConexao;

namespace EnvioEmail {
// The NF-e of `xml` to `email` (or, when empty, the company's address) with a
// copy to the company's address: subject "NFE-" + cliente, the XML and the
// DANFE PDF attached, reading confirmation asked. Nothing is sent (false)
// when the company has no e-mail. A refused send raises (Excecao) with the
// advice for the SMTP error.
bool EnviarEmal(TConexao& conexao, int empresa, const QString& email, const QString& numero, const QString& xml,
                const QString& cliente, const QString& arquivoCAs = {});
}

// What the window sends: the boxes and the caller's choices.
struct TPedidoEmail {
    QString email, assunto, mensagem;
    QString nomeRemetente;     // vNome: the company's fantasy name
    QString tipo;              // "NFE" for an NF-e, anything else an NFC-e
    QString tituloAnexo;       // vTituloAnexo
    bool anexaArquivo = false; // send the listed files
    QStringList anexos;
    bool notaFiscal = false;   // send the note of `xmlNota`
    QString xmlNota;
    bool cte = false;          // send the CT-e of `xmlCTe`
    QString xmlCTe;
};

struct TResultadoEmail {
    enum class Situacao { Falta, NadaEnviado, Enviado, Erro } situacao = Situacao::Falta;
    QString campo;             // Falta: "email", "assunto" or "mensagem"
    QString titulo, texto;     // what the window shows
};

namespace EnvioEmail {
// The DACTE of a CT-e written as a PDF into `pasta`, returning the file. The
// CT-e subsystem installs it at start-up; without it a CT-e goes with its XML
// alone.
using TGeradorDacte = std::function<QString(const QString& xmlCTe, const QString& pasta)>;
void DefinirGeradorDacte(TGeradorDacte gerador);

// The window's send (F5): checks the three boxes in order, sends what the
// caller set (files, the note) through the company's account. `passo`
// receives the progress texts of the send ("Enviar Email: ...").
TResultadoEmail Enviar(TConexao& conexao, int empresa, const TPedidoEmail& pedido,
                       const std::function<void(const QString&, int)>& passo = {}, const QString& arquivoCAs = {});
}
