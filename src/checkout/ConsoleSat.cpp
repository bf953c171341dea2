/*
 * Sends a shop's coupons (CF-e) to the SAT device, cancels and reprints them, and closes a month
 * of them into XML files, a zip and a PDF list. The row in NFCE_MASTER carries the state: 'G' or
 * 'O' may be sent, a stored answer makes it 'T', and a stored cancellation makes it 'C'. Each
 * operation reads the row once into a TCupomSat, talks to the device, and then writes back only if
 * the row is still in the state it expects. The device's act cannot be rolled back with the
 * database, so an answer that fails to be stored goes to disk and to the log before the error is
 * raised. The month close refuses to run while coupons of the period are unsent, and its result is
 * what the e-mail to the accountant attaches.
 */
#include "checkout/ConsoleSat.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/base/ArquivoPrivado.h"

#include "checkout/EmissaoCFeVenda.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfce/AcoesPainelNFCe.h"
#include "fiscal/nfce/FechamentoMesNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/CancelamentoCFe.h"
#include "pos/ConsultasPDV.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace LeituraNFCeVenda;

namespace {
const QString kCRLF = QStringLiteral("\r\n");

// Labels log lines by the coupon's number, so numero 57 gives "CF-e 57"; the files kept on disk
// are named by codigo instead, and the two need not match.
QString Cupom(const TCupomSat& c) { return QStringLiteral("CF-e ") + QString::number(c.numero); }

// Turns a device answer the caller does not accept into an exception and never returns, so the
// code after a call may count on success. The device's message is put in last, so a percent sign
// inside it is not taken for a placeholder.
[[noreturn]] void Recusa(const TRespostaSAT& r) {
    throw Excecao(QStringLiteral("%1 - %2").arg(r.codigoDeErro).arg(r.mensagemRetorno));
}

// What the device issued is kept on disk when it cannot be stored, so the
// coupon is never lost to a failed write.
QString GuardarNoDisco(const TCupomSat& c, const QByteArray& xml) {
    // Returns the path of the file written, or an empty text when it could not be written; it does
    // not raise for that, because the callers are already handling another failure and still have
    // to log and report it.
    const QString pasta = PastaCFeRetidos();
    QDir().mkpath(pasta);
    // A second answer for the same coupon never replaces the first one kept.
    QString nome = QDir(pasta).filePath(QStringLiteral("cupom_%1.xml").arg(c.codigo));
    // For codigo 57 the names tried are cupom_57.xml, cupom_57_2.xml, cupom_57_3.xml and so on,
    // until one is free.
    for (int n = 2; QFile::exists(nome); ++n) nome = QDir(pasta).filePath(QStringLiteral("cupom_%1_%2.xml").arg(c.codigo).arg(n));
    QSaveFile f(nome);
    // QSaveFile writes to a temporary file and gives it the final name only on commit, so a full
    // disk leaves no half-written XML under a name the operator would be told to look for.
    if (f.open(QIODevice::WriteOnly) && f.write(xml) >= 0 && f.commit()) return f.fileName();
    return {};
}

// Where the operator finds what the device answered and the database did not
// take (the database's own text stays in the log).
QString OndeFicou(const QString& arquivo, const QString& oQue) {
    // An empty path means GuardarNoDisco failed. The text then sends the reader to the log, so a
    // caller must also log the whole XML, as both users of this function do.
    if (arquivo.isEmpty())
        return QString::fromUtf8("Não foi possível guardar %1 no disco: o log do sistema tem o conteúdo.").arg(oQue);
    // The first letter is raised because the name opens the sentence: "o cupom emitido" becomes "O
    // cupom emitido ficou guardado em ...".
    return QString::fromUtf8("%1 ficou guardado em \"%2\".").arg(oQue.left(1).toUpper() + oQue.mid(1), arquivo);
}

// The coupon's row while it is still in one of `situacoes`: true when it was written.
bool GravarSeAinda(TDados& d, const TCupomSat& c, const QString& sets, const QString& situacoes,
                   const std::function<void(TConsulta&)>& params) {
    // The state is tested inside the UPDATE itself, so no other console can change the row between
    // a check and the write. Zero rows means somebody else settled the coupon first, and the
    // caller decides what that means. `sets` and `situacoes` are pasted into the SQL, so they must
    // be fixed texts from the code, with values passed through `params`; the name :C is taken by
    // the coupon's code.
    int linhas = 0;
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET %1 WHERE CODIGO = :C AND SITUACAO IN (%2)").arg(sets, situacoes), &tr);
        params(q);
        q.Param("C").ComoInteiro(c.codigo);
        q.Executar();
        linhas = q.RegistrosAfetados();
    });
    // The count lives outside the lambda so that it is judged only after the transaction has
    // ended; an error in it leaves by exception and does not look like "no row".
    return linhas > 0;
}
}  // namespace

// Sets the default printer, a function that can be replaced. The terminal's settings are read at
// each print, so a change to them counts without building the console again. The lambda holds
// `this`, so the console must outlive any use of it and must not be copied or moved with it.
TConsoleSat::TConsoleSat(TDados& dados, TDMSat& sat) : d(dados), m_sat(sat) {
    Imprimir = [this](const QStringList& linhas) {
        ImpressaoNFe::ImprimirTextoNaBobina(ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d)), linhas);
    };
}

TCupomSat TConsoleSat::LerCupom(int nota) const {
    TCupomSat c;
    // The fields below are read by position, so a column added or moved in this SELECT shifts
    // their indexes. The items are counted in a subquery, which lets a coupon without items still
    // come back as a row, with itens 0.
    LerUm(d.Conexao,
          QStringLiteral("SELECT M.CODIGO, M.NUMERO, M.FK_VENDA, COALESCE(M.FK_CAIXA, 0), trim(M.SITUACAO), M.CHAVE, M.XML, "
                         "M.XML_CANCELAMENTO, M.CPF_NOTA, M.DATA_EMISSAO, M.HORA_EMISSAO, M.ULTIMA_TENTATIVA, (SELECT COUNT(*) FROM NFCE_DETALHE D "
                         "WHERE D.FKVENDA = M.CODIGO) FROM NFCE_MASTER M WHERE M.CODIGO = :C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); },
          [&](TConsulta& q) {
              if (q.Vazia()) throw Excecao(QString::fromUtf8("O cupom não foi encontrado (código %1).").arg(nota));
              c.codigo = q.Campo(0).ComoInteiro();
              c.numero = q.Campo(1).ComoInteiro();
              c.venda = q.Campo(2).ComoInteiro();
              c.caixa = q.Campo(3).ComoInteiro();
              c.situacao = q.Campo(4).ComoTexto();
              c.chave = q.Campo(5).ComoTexto().trimmed();
              c.xml = q.Campo(6).ComoTexto();
              c.xmlCancelamento = q.Campo(7).ComoTexto();
              c.cpf = q.Campo(8).ComoTexto();
              // A null date or time is left invalid instead of getting a default; ForaDoPrazoDoSAT
              // and LiberarReserva both test for that.
              if (!q.Campo(9).EhNulo()) c.data = q.Campo(9).ComoData();
              if (!q.Campo(10).EhNulo()) c.hora = q.Campo(10).Valor().toTime();
              // This is the value from before the coupon is reserved for sending, and
              // LiberarReserva puts it back if the sending fails.
              if (!q.Campo(11).EhNulo()) c.ultimaTentativa = q.Campo(11).ComoDataHora();
              c.itens = q.Campo(12).ComoInteiro();
          });
    return c;
}

// Returns false when the operator has been told why nothing was sent, and raises when the device
// or the storing fails. The state, the device and the items are checked before the reservation, so
// leaving at any of those points has no reservation to undo.
bool TConsoleSat::TransmitirCupom(int nota) {
    const TCupomSat c = LerCupom(nota);
    if (c.situacao != QLatin1String("O") && c.situacao != QLatin1String("G")) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Só é possivel enviar os documentos gravados ou em contingência!"));
        return false;
    }
    m_sat.ConfiguraSAT();
    m_sat.ConferirEmOperacao();
    if (c.itens == 0) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Não Existe Produto Cadastrado Para Venda!\rVá na tela cadastro de "
                                                                     "produtos\r e marque a opção Permitir Venda"));
        return false;
    }
    // The queue's reservation: another console (or this one twice) never
    // hands the device one sale twice.
    if (!TServiceNFCe(d.Conexao, nullptr, d.idUsuario).ReservarParaEnvio(nota, false)) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Este cupom está sendo enviado agora por outro computador.\r\nAguarde "
                                                              "um minuto e, se ainda for preciso, tente de novo."));
        return false;
    }
    TEmissaoCFeVenda emissao(d, m_sat);
    TRespostaSAT r;
    // The try covers building and sending only. Storing the answer stays outside it, because once
    // the coupon is issued a failure must not release the reservation and invite a second sending
    // of the same sale.
    try {
        TCFe cfe = emissao.MontarCFe(c.venda, nota);
        cfe.numeroCaixa = c.caixa;
        LogPasso(kFiscal, QStringLiteral("enviando o CF-e pelo console"), Cupom(c));
        r = emissao.EnviarCFe(cfe);
        // Only 6000 counts as issued here; any other return raises, passes through the catch below
        // and so frees the reservation.
        if (r.codigoDeRetorno != 6000) Recusa(r);
    } catch (...) {
        // Nothing was issued: the coupon may be sent again at once.
        LiberarReserva(c);
        // The same exception goes on to the caller; LiberarReserva keeps its own errors to itself
        // so that they do not replace it.
        throw;
    }
    GravarCFeTransmitido(c, r.arquivoCFe());
    return true;
}

int TConsoleSat::TransmitirTodos(const QList<int>& notas) {
    int enviados = 0;
    // Coupons go one at a time in the order given. One that returns false is just not counted, so
    // three notes with one turned away give 2; one that raises ends the run, and those after it
    // are not tried.
    for (int nota : notas)
        if (TransmitirCupom(nota)) ++enviados;
    return enviados;
}

// Puts ULTIMA_TENTATIVA back to what LerCupom found, null included, so the coupon does not have to
// wait before a new try. It touches the row only while it is 'G' or 'O', so a coupon settled
// meanwhile is left alone. A failure here is logged and not raised, since it runs while another
// error is being handled.
void TConsoleSat::LiberarReserva(const TCupomSat& c) {
    try {
        GravarSeAinda(d, c, QStringLiteral("ULTIMA_TENTATIVA = :A"), QStringLiteral("'G', 'O'"), [&](TConsulta& q) {
            if (c.ultimaTentativa.isValid()) q.Param("A").ComoDataHora(c.ultimaTentativa);
            else q.Param("A").Nulo();
        });
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("reserva do CF-e nao liberada"), Cupom(c) + QStringLiteral(" | ") + MensagemDaExcecao(e));
    }
}

// Stores what the device issued and moves the coupon to 'T'. Number, key, date and time come from
// the returned XML and not from the row, so the database agrees with the document. The two ways of
// failing, an error in the write and a row already settled, both keep the XML and then raise, so
// TransmitirCupom does not report success.
void TConsoleSat::GravarCFeTransmitido(const TCupomSat& c, const QByteArray& xml) {
    const TCFeEmitido e = LerCFeEmitido(xml);
    bool gravou = false;
    try {
        gravou = GravarSeAinda(d, c,
                               QStringLiteral("SAT_NUMERO_CFE = :N, SAT_NUMERO_SERIE = :S, CHAVE = :K, XML = :X, PROTOCOLO = '', "
                                              "DATA_EMISSAO = :D, DATA_SAIDA = :D2, HORA_EMISSAO = :H, HORA_SAIDA = :H2, FLAG = 'N', "
                                              "ABERTO = 'N', SITUACAO = 'T'"),
                               QStringLiteral("'G', 'O'"), [&](TConsulta& q) {
                                   q.Param("N").ComoInteiro(e.nCFe);
                                   // Passing through a number drops leading zeros, so "000123456"
                                   // is stored as "123456"; the cut keeps the text within ten
                                   // characters.
                                   q.Param("S").ComoTexto(QString::number(e.nserieSAT.toLongLong()).left(10));
                                   q.Param("K").ComoTexto(e.chave);
                                   q.Param("X").ComoTexto(QString::fromUtf8(xml));
                                   q.Param("D").ComoData(e.dEmi);
                                   q.Param("D2").ComoData(e.dEmi);
                                   // The issue time stored here is the one ForaDoPrazoDoSAT later
                                   // measures the cancellation limit from.
                                   q.Param("H") = e.hEmi;
                                   q.Param("H2") = e.hEmi;
                               });
    } catch (const std::exception& ex) {
        const QString arquivo = GuardarNoDisco(c, xml);
        // All the values go into a single arg call, which fills the placeholders in one pass; a
        // sequence such as %4 inside the XML or the error text is therefore left as it is.
        LogErro(kFiscal, QStringLiteral("CF-e emitido e nao gravado"),
                QStringLiteral("%1 | chave %2 | guardado em %3 | %4 | %5")
                    .arg(Cupom(c), e.chave, arquivo, MensagemDaExcecao(ex), QString::fromUtf8(xml)));
        throw Excecao(QString::fromUtf8("O SAT emitiu o cupom (chave %1), mas ele não foi gravado no banco.\r\n\r\n").arg(e.chave) +
                      OndeFicou(arquivo, QString::fromUtf8("o cupom emitido")) +
                      QString::fromUtf8(" Avise o suporte antes de enviar de novo."));
    }
    if (!gravou) {
        // Settled by another sender meanwhile: what this device issued is a
        // coupon of its own and is kept, never dropped.
        const QString arquivo = GuardarNoDisco(c, xml);
        LogErro(kFiscal, QStringLiteral("CF-e emitido para cupom ja resolvido por outro"),
                QStringLiteral("%1 | chave %2 | guardado em %3 | %4").arg(Cupom(c), e.chave, arquivo, QString::fromUtf8(xml)));
        throw Excecao(QString::fromUtf8("O SAT emitiu o cupom (chave %1), mas outro computador já tinha resolvido este cupom: o "
                                        "emitido agora não foi gravado no banco.\r\n\r\n")
                          .arg(e.chave) +
                      OndeFicou(arquivo, QString::fromUtf8("o cupom emitido")) +
                      QString::fromUtf8(" Avise o suporte: um dos dois cupons da venda precisa ser cancelado no SAT."));
    }
    LogInfo(kFiscal, QStringLiteral("CF-e enviado pelo console"),
            QStringLiteral("%1 | SAT %2 | numero %3 | chave %4").arg(Cupom(c), e.nserieSAT).arg(e.nCFe).arg(e.chave));
}

// True when more than 30 minutes have passed since the issue, with the operator already told.
// Without a stored date or time it answers false, which leaves the decision to the device.
bool TConsoleSat::ForaDoPrazoDoSAT(const TCupomSat& c) {
    if (!c.data.isValid() || !c.hora.isValid()) {
        LogAviso(kFiscal, QStringLiteral("CF-e sem hora de emissao gravada"), Cupom(c) + QStringLiteral(": o prazo fica com o SAT"));
        return false;
    }
    const QDateTime emissao(c.data, c.hora);
    const qint64 segundos = emissao.secsTo(Relogio::Agora());
    // Compared in seconds, so exactly 1800 still passes and 1801 does not. The minutes shown are
    // rounded down: 1801 seconds reads as 30 minutes, and 2700 as 45.
    if (segundos <= 30 * 60) return false;
    const qint64 minutos = segundos / 60;
    LogAviso(kFiscal, QStringLiteral("cancelamento do CF-e fora do prazo"),
             QStringLiteral("CF-e %1 emitido em %2, ha %3 min")
                 .arg(c.numero)
                 .arg(emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                 .arg(minutos));
    Avisar(QStringLiteral("Fora do prazo do SAT"),
           QString::fromUtf8("O CF-e %1 foi emitido em %2, há %3 minutos. O SAT só cancela o cupom até 30 minutos depois da emissão.")
                   .arg(c.numero)
                   .arg(c.data.toString(QStringLiteral("dd/MM/yyyy")) + QString::fromUtf8(" às ") + c.hora.toString(QStringLiteral("HH:mm")))
                   .arg(minutos) +
               kCRLF + kCRLF + QString::fromUtf8("Para desfazer a venda agora, o caminho é a devolução da mercadoria."));
    return true;
}

// Runs in a fixed order: questions and approval first, then the device, then the database, then
// the undoing of the sale, and printing last. Before the device is called, a false or an exception
// leaves the coupon as it was. After the device accepts, the cancellation is a fact, so trouble in
// undoing the sale or in printing is shown as a warning and the method still returns true.
bool TConsoleSat::CancelarCupom(int nota, const TAutorizarSupervisor& autorizar) {
    const TCupomSat c = LerCupom(nota);
    if (c.situacao != QLatin1String("T"))
        throw Excecao(QString::fromUtf8("Não é possível efetuar o cancelamento deste cupom eletrônico"));
    if (ForaDoPrazoDoSAT(c)) return false;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Confirmar o cancelamento do documento fiscal?"))) return false;
    if (!d.eSupervisor) {
        // The supervisor's approval for this cancellation, recorded; a bare yes is none.
        const TAutorizacao a =
            autorizar ? autorizar(TAcaoSupervisionada::CancelarCupomSat, QString::fromUtf8("Cancelar um cupom fiscal já emitido.")) : TAutorizacao();
        if (!a.ServePara(TAcaoSupervisionada::CancelarCupomSat)) {
            LogAviso(kFiscal, QStringLiteral("cancelamento do CF-e sem autorizacao"), Cupom(c) + QStringLiteral(" | ") + a.TextoDoLog());
            return false;
        }
        LogInfo(kFiscal, QStringLiteral("cancelamento do CF-e autorizado"), Cupom(c) + QStringLiteral(" | ") + a.TextoDoLog());
    }
    // Time went by while the questions were open.
    if (ForaDoPrazoDoSAT(c)) return false;
    LogPasso(kFiscal, QStringLiteral("cancelando o CF-e no SAT"), Cupom(c));
    const TConfiguracaoSAT& cfg = m_sat.ConfiguraSAT();
    m_sat.ConferirEmOperacao();
    TCancelamentoCFe canc;
    canc.chave = c.chave;
    canc.ideCNPJ = cfg.ideCNPJ;
    canc.signAC = m_sat.SignAC();
    canc.numeroCaixa = c.caixa;
    canc.destCNPJCPF = ApenasDigitos(c.cpf);
    const TRespostaSAT r = LerRespostaSAT(m_sat.Dispositivo().CancelarUltimaVenda(
        NovaSessaoSAT(), m_sat.CodigoDeAtivacao(), QStringLiteral("CFe") + c.chave, XmlDadosCancelamentoCFe(canc)));
    // Only 7000 is taken as cancelled; any other return raises here, before the row is touched, so
    // the coupon stays 'T'.
    if (r.codigoDeRetorno != 7000) Recusa(r);
    // Comes before the sale is undone: if the cancellation cannot be stored this raises, and the
    // sale's records are not changed on the strength of a state the database does not show.
    GravarCancelamento(c, r.arquivoCFe());
    LogInfo(kFiscal, QStringLiteral("CF-e cancelado no SAT"), Cupom(c));
    const QString falha = AcoesPainelNFCe::DepoisDoCancelamento(d, nota, QStringLiteral("CF-e"));
    if (!falha.isEmpty()) Avisar(QString::fromUtf8("Cupom cancelado, venda não desfeita"), falha);
    // Caught here because a printer error must not look like a failed cancellation; the extract
    // can be printed again through ReimprimirExtrato once the row is 'C'.
    try {
        TCupomSat cancelado = c;
        cancelado.xmlCancelamento = QString::fromUtf8(r.arquivoCFe());
        Imprimir(LinhasDoCancelamento(cancelado));
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("extrato do cancelamento do CF-e nao saiu"), MensagemDaExcecao(e));
        Avisar(QString::fromUtf8("Extrato não impresso"), QString::fromUtf8("O cupom foi cancelado, mas o extrato do cancelamento não saiu: ") +
                                                              MensagemDaExcecao(e) + kCRLF + kCRLF + QStringLiteral("Reimprima pelo F5."));
    }
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Cancelamento realizado com sucesso!"));
    return true;
}

void TConsoleSat::GravarCancelamento(const TCupomSat& c, const QByteArray& xml) {
    try {
        // Finding the row no longer 'T' is only logged, unlike in GravarCFeTransmitido: no second
        // document has been issued, and the cancelling goes on. A failed write does raise, after
        // the XML has been put on disk and in the log.
        if (!GravarSeAinda(d, c, QStringLiteral("SITUACAO = 'C', FLAG = 'N', XML_CANCELAMENTO = :X"), QStringLiteral("'T'"),
                           [&](TConsulta& q) { q.Param("X").ComoTexto(QString::fromUtf8(xml)); }))
            LogAviso(kFiscal, QStringLiteral("CF-e ja cancelado por outro"), Cupom(c));
    } catch (const std::exception& ex) {
        const QString arquivo = GuardarNoDisco(c, xml);
        LogErro(kFiscal, QStringLiteral("cancelamento do CF-e nao gravado"),
                QStringLiteral("%1 | guardado em %2 | %3 | %4").arg(Cupom(c), arquivo, MensagemDaExcecao(ex), QString::fromUtf8(xml)));
        throw Excecao(QString::fromUtf8("O SAT cancelou o cupom, mas o cancelamento não foi gravado no banco.\r\n\r\n") +
                      OndeFicou(arquivo, QString::fromUtf8("o XML do cancelamento")) + QString::fromUtf8(" Avise o suporte."));
    }
}

// Every value printed comes from the XML of the issued coupon, so `c.xml` must be filled; the slip
// identifies the coupon that was cancelled. The number is padded to six digits, 57 becoming
// 000057.
QStringList TConsoleSat::LinhasDoCancelamento(const TCupomSat& c) const {
    const TCFeEmitido e = LerCFeEmitido(c.xml.toUtf8());
    return {QStringLiteral("<ce><n>Extrato No. %1</n>").arg(e.nCFe, 6, 10, QLatin1Char('0')),
            QStringLiteral("<ce>CUPOM FISCAL ELETRONICO - SAT"),
            QStringLiteral("<ce><n>CANCELAMENTO</n>"),
            QStringLiteral("</linha_simples>"),
            QStringLiteral("DADOS DO CUPOM FISCAL ELETRONICO CANCELADO"),
            QStringLiteral("<n>TOTAL R$ %1</n>").arg(e.vCFe.Arredondado(2).ParaTexto().replace('.', ',')),
            QStringLiteral("<ce>SAT No. %1").arg(e.nserieSAT),
            QStringLiteral("<ce>%1 %2").arg(e.dEmi.toString(QStringLiteral("dd/MM/yyyy")), e.hEmi.toString(QStringLiteral("HH:mm:ss"))),
            QStringLiteral("<ce><c>") + e.chave + QStringLiteral("</c>"),
            QStringLiteral("</corte>")};
}

bool TConsoleSat::ReimprimirExtrato(int nota) {
    const TCupomSat c = LerCupom(nota);
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Confirmar reimpressão do comprovante?"))) return false;
    m_sat.ConfiguraSAT();
    // A cancelled coupon gets the cancellation slip, and one in any other state gets the sale's
    // extract built from its stored XML. Nothing is sent to the device for a new document, and the
    // row does not change.
    if (c.situacao == QLatin1String("C")) Imprimir(LinhasDoCancelamento(c));
    else Imprimir(m_sat.LinhasDoExtrato(c.xml.toUtf8()));
    return true;
}

// ---------------------------------------------------------------- month close
namespace FechamentoMesSat {
namespace {
// Binds the three names the month's queries share, so any SQL passed through here must have :E,
// :DI and :DF.
void Periodo(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim) {
    q.Param("E").ComoInteiro(empresa);
    q.Param("DI").ComoData(inicio);
    q.Param("DF").ComoData(fim);
}

QString Situacao(const QString& letra) {
    if (letra == QLatin1String("T")) return QStringLiteral("TRANSMITIDO");
    if (letra == QLatin1String("C")) return QStringLiteral("CANCELADO");
    // A letter with no word of its own is shown as it is, so an unexpected state stays visible in
    // the list.
    return letra;
}
}  // namespace

// The one definition of which coupons belong to the month, used for both the XML files and the PDF
// list, so a change here reaches both. Both dates are included, and 'C' rows come before 'T' rows.
// The query is left open on the first row, so its transaction must last until the caller has read
// them all.
void AbrirCuponsDoMes(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim) {
    q.Fechar();
    q.DefinirSQL(QStringLiteral("SELECT NM.NUMERO, NM.SAT_NUMERO_CFE, NM.DATA_EMISSAO, NM.CHAVE, trim(NM.SITUACAO) AS SITUACAO, NM.XML, "
                                "NM.XML_CANCELAMENTO, NM.TOTAL FROM NFCE_MASTER NM WHERE NM.SITUACAO IN ('T', 'C') AND "
                                "NM.DATA_EMISSAO BETWEEN :DI AND :DF AND NM.FKEMPRESA = :E ORDER BY NM.SITUACAO, NM.NUMERO"));
    Periodo(q, empresa, inicio, fim);
    q.Abrir();
}

TPastasMes PastasDoMes(TDados& dados, const QDate& inicio) {
    QString cnpj;
    // Only the digits of the CNPJ are kept because it becomes a folder name, and the slash in its
    // usual written form would open another folder level.
    LerUm(dados.Conexao, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :E"),
          [&](TConsulta& q) { q.Param("E").ComoInteiro(dados.idEmpresa); },
          [&](TConsulta& q) { cnpj = q.Vazia() ? QString() : ApenasDigitos(q.Campo(0).ComoTexto()); });
    // The names follow the start date alone: a period starting on 01/03/2024 gives the folder
    // 202403, with 202403.zip beside it and not inside, so the zip is not among the files of the
    // folder it packs.
    const QString mes = inicio.toString(QStringLiteral("yyyyMM"));
    TPastasMes p;
    p.empresa = PastaDoPrograma::Arquivo(QStringLiteral("CFe/Remessa/") + cnpj);
    p.mes = QDir(p.empresa).filePath(mes);
    p.zip = QDir(p.empresa).filePath(mes + QStringLiteral(".zip"));
    p.lista = QDir(p.mes).filePath(QStringLiteral("Lista SAT.pdf"));
    return p;
}

// Returns an empty text when the close may go on, and the message to show otherwise. 'G' and 'O'
// are the same states TransmitirCupom accepts, so whatever blocks the month can still be sent from
// the console.
QString ConferirPendentes(TDados& dados, const QDate& inicio, const QDate& fim) {
    int pendentes = 0;
    LerUm(dados.Conexao,
          QStringLiteral("SELECT COUNT(*) FROM NFCE_MASTER WHERE SITUACAO IN ('G', 'O') AND DATA_EMISSAO BETWEEN :DI AND :DF AND "
                         "FKEMPRESA = :E"),
          [&](TConsulta& q) { Periodo(q, dados.idEmpresa, inicio, fim); },
          [&](TConsulta& q) { pendentes = q.Campo(0).ComoInteiro(); });
    return pendentes == 0 ? QString() : QString::fromUtf8("Existem SATs não enviados!\r\nNão é Possivel Continuar!");
}

// Both checks come before the folder is created, so a refused period leaves nothing on disk. Any
// failure later raises, and the paths are returned only when the files, the list and the zip have
// all been made.
TPastasMes Gerar(TDados& d, const QDate& inicio, const QDate& fim, const std::function<void(int, int)>& progresso) {
    if (const QString r = FechamentoMesNFCe::ConferirPeriodo(inicio, fim); !r.isEmpty()) throw Excecao(r);
    if (const QString r = ConferirPendentes(d, inicio, fim); !r.isEmpty()) throw Excecao(r);
    const TPastasMes p = PastasDoMes(d, inicio);
    ArquivoPrivado::CriarPasta(p.mes);
    LogPasso(kFiscal, QStringLiteral("fechar o mes SAT"),
             inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy")));
    struct TArquivo {
        QString nome, xml;
    };
    // The rows are gathered in memory first, so the read transaction is over before the slower
    // disk work starts, and one coupon without XML stops the close before any file is written.
    std::vector<TArquivo> arquivos;
    {
        TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(d.Conexao, &tr);
        AbrirCuponsDoMes(q, d.idEmpresa, inicio, fim);
        for (; !q.Eof(); q.Proximo()) {
            const QString xml = q.Campo("XML").ComoTexto();
            if (xml.trimmed().isEmpty())
                throw Excecao(QString::fromUtf8("ERRO XML não encontrado NFCe.") + q.Campo("NUMERO").ComoTexto());
            // A cancelled coupon's file holds its cancellation under the coupon's key.
            const QString canc = q.Campo("XML_CANCELAMENTO").ComoTexto();
            // A 'C' coupon with no cancellation XML stored is exported with its issued XML, so it
            // is still present in the month.
            const bool cancelado = q.Campo("SITUACAO").ComoTexto() == QLatin1String("C") && !canc.trimmed().isEmpty();
            arquivos.push_back({ChaveAcesso::NomeDeArquivo(q.Campo("CHAVE").ComoTexto().trimmed(), QStringLiteral(".xml")),
                                cancelado ? canc : xml});
        }
        tr.Commit();
    }
    int feitos = 0;
    for (const TArquivo& a : arquivos) {
        // The file takes its name only on commit, so running the close again replaces each XML
        // whole and a failed write does not leave a cut one.
        QSaveFile f(QDir(p.mes).filePath(a.nome));
        if (!f.open(QIODevice::WriteOnly) || f.write(a.xml.toUtf8()) < 0 || !f.commit())
            throw Excecao(QString::fromUtf8("Não foi possível gravar ") + f.fileName() + QStringLiteral(": ") + f.errorString());
        ArquivoPrivado::Proteger(QDir(p.mes).filePath(a.nome));
        // Called after each file is written, so three coupons report 1 of 3, 2 of 3 and 3 of 3; an
        // empty function is allowed.
        if (progresso) progresso(++feitos, static_cast<int>(arquivos.size()));
    }
    GerarListaSatPdf(d, inicio, fim, p.lista);
    ArquivoPrivado::Proteger(p.lista);
    const QStringList xmls = FechamentoMesNFCe::ListarXmlDaPasta(p.mes, false);
    FechamentoMesNFCe::CompactarXml(xmls, p.zip);
    LogInfo(kFiscal, QStringLiteral("fechar o mes SAT"), QStringLiteral("%1 XML no zip").arg(xmls.size()));
    return p;
}

// Opens a read transaction of its own, so it can be called apart from Gerar, but the folder of
// `arquivo` is not created here; Gerar does that beforehand.
void GerarListaSatPdf(TDados& d, const QDate& inicio, const QDate& fim, const QString& arquivo) {
    QString razao;
    LerUm(d.Conexao, QStringLiteral("SELECT RAZAO FROM EMPRESA WHERE CODIGO = :E"),
          [&](TConsulta& q) { q.Param("E").ComoInteiro(d.idEmpresa); },
          [&](TConsulta& q) { razao = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed(); });
    FechamentoMesNFCe::TListaPdf lista(arquivo, QStringLiteral("Lista SAT"));
    lista.Linha(razao + QStringLiteral(" - ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                fim.toString(QStringLiteral("dd/MM/yyyy")));
    TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(d.Conexao, &tr);
    AbrirCuponsDoMes(q, d.idEmpresa, inicio, fim);
    lista.Secao(QStringLiteral("Cupons do mês"),
                {QString::fromUtf8("Nº CF-e"), QString::fromUtf8("Emissão"), QStringLiteral("Chave de acesso"),
                 QString::fromUtf8("Situação"), QStringLiteral("Total R$")},
                {30, 100, 190, 560, 660}, q, [](TConsulta& r) {
                    return QStringList{r.Campo("SAT_NUMERO_CFE").ComoTexto(),
                                       r.Campo("DATA_EMISSAO").ComoData().toString(QStringLiteral("dd/MM/yyyy")),
                                       r.Campo("CHAVE").ComoTexto().trimmed(), Situacao(r.Campo("SITUACAO").ComoTexto()),
                                       FechamentoMesNFCe::TListaPdf::Moeda(r)};
                });
    q.Fechar();
    tr.Commit();
}

TResultadoEmail EnviarEmailContador(TDados& d, const QString& email, const QDate& mes, const TPastasMes& p,
                                    const std::function<void(const QString&, int)>& passo) {
    // The zip and the PDF list go as two attachments, so `p` must point to files Gerar has already
    // written. The subject carries the month, as in "XML SAT REF.202403", taken from `mes` and not
    // from the paths, so both must be of the same month.
    return FechamentoMesNFCe::EnviarAoContador(d.Conexao, d.idEmpresa, email,
                                               QStringLiteral("XML SAT REF.") + mes.toString(QStringLiteral("yyyyMM")),
                                               QStringLiteral("SEGUE EM ANEXO ARQUIVOS SAT"), QStringLiteral("SAT"), {p.zip, p.lista},
                                               passo);
}
}  // namespace FechamentoMesSat
