#pragma once
// Boletos registered online at the bank and written off there. A title's
// registration is first kept as asked ("REGISTRO PEDIDO" in the issued-boleto
// register, committed) before it leaves, so a reply lost on the way or a
// program killed before it wrote the answer is settled by asking the bank for
// the title's own number at the next issue: a boleto is never registered
// twice. The answer ('R' or 'E' on the title, the kept reply, the bank's
// charge id) is written in one transaction. A write-off marks its titles 'P'
// (committed) before it is sent, so one cut short is retried by the next.
#include "boletos/ConfigCobranca.h"
#include "platform/fiscal/boleto/ApiBanco.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDados;

// A receivable's slip as the bank's interface takes it.
struct TTituloOnline {
    int Codigo = 0;
    int NBoleto = 0;
    QString Doc;  // the title's document (or its code) for messages
    boleto::TTituloApi Api;
};

// What an online registration kept of one title.
struct TRegistroFeito {
    int Titulo = 0;
    int Gerenciador = 0;  // BOLETO_GERENCIADOR.CODIGO
    boleto::TRespostaApi Resposta;
    QString Pdf;  // the downloaded PDF, or the bank's link when it failed; empty when none
};

// The company's account at its bank from the charging configuration (the
// secrets read back from their protected form).
boleto::TConexaoApi ConexaoDoBanco(TDados& dados, const TConfigCobranca& config);

// The slip of receivable `titulo` (its number and value as they are now).
TTituloOnline MontarTituloCREceber(TDados& dados, const TConfigCobranca& config, int titulo);

// Registers the slips at the bank; true when every one was confirmed. The
// confirmed ones land in `oFeitos` (also when others failed).
bool RegistrarBoletosOnline(TDados& dados, const TConfigCobranca& config, const QList<TTituloOnline>& titulos, QString& oMsg,
                            QList<TRegistroFeito>* oFeitos = nullptr);
// New boletos for the titles, registered: how many titles, or -1 with `oMsg`.
int RegistrarBoletosNovos(TDados& dados, const QList<int>& titulos, QString& oMsg);

// Writes off at the bank the live boletos of the titles whose `coluna` is
// `valor` (one of this module's own column names).
bool BaixarBoletosOnlinePor(TDados& dados, const QString& coluna, int valor, int& oBaixados, QString& oMsg, const QString& doc,
                            const QString& modulo);
bool BaixarBoletoOnlineDoTitulo(TDados& dados, int titulo, const QString& modulo, const QString& doc, QString& oMsg);
bool BaixarBoletosOnlineDaNFe(TDados& dados, int nfe, const QString& doc, QString& oMsg, int& oBaixados);
bool BaixarBoletosOnlineDaOS(TDados& dados, int os, QString& oMsg, int& oBaixados);

// The title's document as messages name it (its code when it has none).
QString DocDoTitulo(TDados& dados, int titulo);

// The documents of titles already sent by CNAB remittance (not written off).
QString TitulosEmRemessaPor(TDados& dados, const QString& coluna, int valor);
QString TituloEmRemessa(TDados& dados, int titulo);
QString ParcelasDaNFeEmRemessa(TDados& dados, int nfe);

// The newest kept registration of a title (a "REGISTRO PEDIDO" row skipped).
struct TRegistroGuardado {
    bool Existe = false;
    int Codigo = 0;
    QString NossoNumero, Linha, Pdf, Json;
    QDate Vencimento;
    Decimal Valor;
};
TRegistroGuardado RegistroGuardadoDoTitulo(TDados& dados, int titulo, int nboleto);

// The bank's PDF at `link` saved as `arquivo` (its folder created): the file,
// or the link itself when it did not come (logged with `documento`).
QString BaixarPdfDoBanco(const QString& link, const QString& arquivo, const QString& documento);
// The folder of the banks' PDFs ("Boleto/PDF" beside the program).
QString PastaDosPdfsDoBanco();
