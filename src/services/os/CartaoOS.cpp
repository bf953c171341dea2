/*
 * Takes the money of a service order by card terminal or PIX, keeping track of each charge until
 * its outcome is known. A row in OS_COBRANCA_PENDENTE is written before the terminal is asked, and
 * rows left over are taken up by RetomarCartoesPendentesOS, which settles them with the card
 * service or the PIX table. The text in OS_PAGAMENTO.OBSERVACAO, "TEF POS #id" or "PIX reference",
 * ties a payment to its charge and keeps it from being recorded twice. Its form must therefore
 * stay the same wherever it is written or searched.
 */
#include "services/os/CartaoOS.h"

#include "checkout/CobrancaCartoes.h"
#include "checkout/DmPix.h"
#include "checkout/RegistroPix.h"
#include "checkout/SuperTEF.h"
#include "checkout/SuperTEFNoFechamento.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"
#include "services/os/ReceberOSFormas.h"

using namespace BancoOS;

namespace {
const QString kAvisoRegistradas = QStringLiteral(" As formas já registradas permanecem; ajuste e confirme o restante.");

// A write of its own: the charge must be on disk before the terminal is asked.
int GravarSozinho(TDados& d, const QString& sql, TParams params) {
    // With no transaction open, the commit below puts the row on disk. Inside a caller's
    // transaction this is only a nested level and the row would still hang on the caller's commit,
    // so a charge should be started with none open.
    d.Transacao.Iniciar();
    try {
        const int n = Executar(d, sql, std::move(params));
        d.Transacao.Commit();
        return n;
    } catch (...) {
        DesfazerNivel(d.Transacao);
        throw;
    }
}

// Returns the code of the pending row, by which its payment id is saved, the charge is dropped or
// the receipt is tied to it. A codigoPix of 0 is written as null and marks a card charge.
int RegistrarCobranca(TDados& d, int os, int forma, const Decimal& valor, int codigoPix = 0) {
    const int codigo = d.Numerador(QStringLiteral("OS_COBRANCA_PENDENTE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    GravarSozinho(d,
                  QStringLiteral("insert into OS_COBRANCA_PENDENTE (CODIGO, FK_OS, FK_FORMA, VALOR, FK_USUARIO, FK_EMPRESA, "
                                 "CRIADA_EM, FK_PIX) values (:C, :OS, :F, :V, :U, :E, :T, :PIX)"),
                  {{"C", codigo},
                   {"OS", os},
                   {"F", forma},
                   {"V", Dec(R2(valor))},
                   {"U", d.idUsuario},
                   {"E", d.idEmpresa},
                   {"T", Relogio::Agora()},
                   {"PIX", codigoPix > 0 ? QVariant(codigoPix) : QVariant()}});
    return codigo;
}

// A failed write is logged, not thrown, because this runs from the AoCriar callback while the
// payment is still under way.
void GuardarIdDoPagamento(TDados& d, int cobranca, int id) {
    // Lost, the next run still finds the payment by the order's pedido text.
    try {
        GravarSozinho(d, QStringLiteral("update OS_COBRANCA_PENDENTE set ID_PAGAMENTO = :ID where CODIGO = :C"),
                      {{"ID", id}, {"C", cobranca}});
    } catch (const std::exception& e) {
        LogErro(kAreaOS, QStringLiteral("id do pagamento de cartao nao guardado"),
                QStringLiteral("cobranca %1 | pagamento %2 | %3").arg(cobranca).arg(id).arg(MensagemDaExcecao(e)));
    }
}

// Call this only when the outcome needs no more work: once the row is gone,
// RetomarCartoesPendentesOS no longer finds the charge.
void DescartarCobranca(TDados& d, int cobranca) {
    GravarSozinho(d, QStringLiteral("delete from OS_COBRANCA_PENDENTE where CODIGO = :C"), {{"C", cobranca}});
}

// The id comes first, so the cut at 100 characters takes from the summary and never from the part
// JaRegistrado searches.
QString ReferenciaDoPagamento(TDados& d, int id) {
    QString ref = QStringLiteral("TEF POS #") + QString::number(id);
    try {
        const QString resumo = DMSuperTEF(d).ResumoPagamentoTEF(id).trimmed();
        if (!resumo.isEmpty()) ref = ref.left(100) + QLatin1Char(' ') + resumo;
    } catch (const std::exception&) {
        // The summary only decorates the reference.
    }
    return ref.left(100);
}

// The text must be exactly the reference or have a space after the id; otherwise payment 12 would
// also match "TEF POS #123".
bool JaRegistrado(TDados& d, int os, int id) {
    return InteiroDe(Valor(d,
                           QStringLiteral("select count(*) from OS_PAGAMENTO where FK_OS = :OS and (OBSERVACAO = :R or "
                                          "OBSERVACAO starting with :RE)"),
                           {{"OS", os}, {"R", QStringLiteral("TEF POS #%1").arg(id)}, {"RE", QStringLiteral("TEF POS #%1 ").arg(id)}},
                           0)) > 0;
}

// The card payments this order already holds: recorded ("TEF POS #id ...")
// or kept by another of its charges. A lost id is never matched to one of them.
QSet<int> IdsJaUsadosNaOS(TDados& d, int os, int cobranca) {
    QSet<int> ids;
    TConsulta q = Ler(d,
                      QStringLiteral("select OBSERVACAO from OS_PAGAMENTO where FK_OS = :OS and OBSERVACAO starting with 'TEF POS #'"),
                      {{"OS", os}});
    for (; !q.Eof(); q.Proximo()) {
        // "TEF POS #" is nine characters long, and the id runs to the next space or to the end:
        // "TEF POS #45 CREDITO" gives 45. Text that is not a number gives 0 and is passed over.
        const QString resto = q.Campo(0).ComoTexto().mid(9);
        const int id = resto.left(resto.indexOf(QLatin1Char(' ')) < 0 ? resto.size() : resto.indexOf(QLatin1Char(' '))).toInt();
        if (id > 0) ids.insert(id);
    }
    // The charge being settled is left out, so an id already saved on its own row may still be
    // matched to it.
    TConsulta k = Ler(d,
                      QStringLiteral("select ID_PAGAMENTO from OS_COBRANCA_PENDENTE where FK_OS = :OS and CODIGO <> :C and "
                                     "ID_PAGAMENTO > 0"),
                      {{"OS", os}, {"C", cobranca}});
    for (; !k.Eof(); k.Proximo()) ids.insert(k.Campo(0).ComoInteiro());
    return ids;
}

// One row of OS_COBRANCA_PENDENTE. Codigo is its key, and Id is the payment at the card service,
// zero or below while unknown. A Pix above 0 makes it a PIX charge, for which Id is not used.
struct TPendenteOS {
    int Codigo = 0, OS = 0, Forma = 0, Id = 0;
    Decimal Valor;
    int Pix = 0;  // the PIX table row of a kept PIX charge
};

// Records an approved card payment as a receipt of the order. p.Id must be known by now, since it
// forms the reference that later checks look for, and p.Codigo tells the receipt which kept charge
// it settles.
bool Registrar(TDados& d, const TPendenteOS& p, QString& oMsg) {
    // A charge taken up again finds the operator's register as it is now.
    ConferirCaixaAbertoOS(d);
    return TOSController::ReceberOS(d, p.OS, p.Valor, p.Forma, ReferenciaDoPagamento(d, p.Id), 0, oMsg, nullptr, p.Codigo);
}

QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }

// One charge settled with the service; the user's line (empty: nothing to say).
QString Acertar(TDados& d, ISuperTEFNoFechamento& s, TPendenteOS p) {
    int status = StatusSuperTEF::SemResposta;
    // The id is unknown when it could not be saved or the terminal gave none. The payment is then
    // looked for by the order's text and the value, passing over ids that belong to other payments
    // of the order.
    if (p.Id <= 0) {
        try {
            p.Id = s.PagamentoDoPedido(d, PedidoDaOSNoCartao(p.OS), p.Valor, status, IdsJaUsadosNaOS(d, p.OS, p.Codigo));
        } catch (const std::exception& e) {
            return QString::fromUtf8("Não foi possível consultar o SuperTEF sobre o cartão de ") + Reais(p.Valor) +
                   QStringLiteral(": ") + MensagemDaExcecao(e);
        }
        // A negative id is taken as no matching payment; either way nothing is left to record and
        // the charge is dropped.
        if (p.Id < 0 || JaRegistrado(d, p.OS, p.Id)) {
            DescartarCobranca(d, p.Codigo);
            return {};
        }
        // Saved before the status is asked, so that if the answer is not final the next run goes
        // straight to this payment.
        GuardarIdDoPagamento(d, p.Codigo, p.Id);
    }
    // The list may lag behind the payment itself: its own status decides.
    status = s.ConsultarStatus(d, p.Id);
    if (status == StatusSuperTEF::Pago) {
        QString msg;
        // A charge that arrived with its id known skipped the check above, so it is made here
        // before recording; without it the same payment could enter the order twice.
        if (JaRegistrado(d, p.OS, p.Id)) {
            DescartarCobranca(d, p.Codigo);
            return {};
        }
        // When the receipt is refused the row is kept, and the next opening tries again.
        if (Registrar(d, p, msg))
            return QString::fromUtf8("Cartão aprovado antes (TEF POS #%1) registrado agora na OS: ").arg(p.Id) + Reais(p.Valor) +
                   QStringLiteral(".");
        return QString::fromUtf8("Cartão APROVADO (TEF POS #%1) de ").arg(p.Id) + Reais(p.Valor) +
               QString::fromUtf8(" ainda não registrado na OS: ") + msg;
    }
    // A payment only requested is first cancelled here, and the charge is dropped only if that
    // works. The cancel has an effect of its own, so it must stay behind the status test on its
    // left.
    if (status == StatusSuperTEF::Cancelado || status == StatusSuperTEF::NaoEncontrado ||
        (status == StatusSuperTEF::Solicitado && s.CancelarPagamentoSolicitado(d, p.Id))) {
        DescartarCobranca(d, p.Codigo);
        return {};
    }
    // Any other status is undecided: the row stays and the user is told.
    return QString::fromUtf8("Cartão de ") + Reais(p.Valor) + QString::fromUtf8(" (TEF POS #%1) ainda sem desfecho no SuperTEF.")
                                                                   .arg(p.Id);
}
// Writing and searching both go through this function, so the cut at 100 characters is the same on
// both sides and PixJaRegistrado can compare the whole text.
QString RefDoPix(const QString& referencia) { return (QStringLiteral("PIX ") + referencia.trimmed()).left(100); }

bool PixJaRegistrado(TDados& d, int os, const QString& referencia) {
    return InteiroDe(Valor(d, QStringLiteral("select count(*) from OS_PAGAMENTO where FK_OS = :OS and OBSERVACAO = :R"),
                           {{"OS", os}, {"R", RefDoPix(referencia)}}, 0)) > 0;
}

// A kept PIX charge settled with what the PIX table, or else the provider,
// knows of it; the user's line (empty: nothing to say).
QString AcertarPix(TDados& d, const TPendenteOS& p) {
    TConsulta q =
        Ler(d, QStringLiteral("select STATUS, TXID, E2EID, VALOR, PSP, DATAHORA from PIX where CODIGO = :C"), {{"C", p.Pix}});
    // Without its PIX row there is no status or txid to settle with, so the charge is dropped.
    if (q.Vazia()) {
        DescartarCobranca(d, p.Codigo);
        return {};
    }
    QString status = q.Campo(0).ComoTexto().trimmed();
    const QString txid = q.Campo(1).ComoTexto().trimmed();
    QString e2eid = q.Campo(2).ComoTexto().trimmed();
    const Decimal valor = R2(q.Campo(3).ComoDecimal());
    const QString psp = q.Campo(4).ComoTexto().trimmed();
    // Start of the expiry count. With an expiry of 600 seconds, a charge created at 10:00 is
    // treated as EXPIRADA after 10:10 if the provider still answers ATIVA. The provider is asked
    // first, so one paid in time is seen as CONCLUIDA.
    const QDateTime criada = q.Campo(5).ComoDataHora();
    // Only a charge the table still holds as ATIVA is asked of the provider; any other status is
    // taken from the table as final.
    if (status == QLatin1String("ATIVA")) {
        QString erro;
        TDmPix& pix = DmPix(d);
        bool consultou = false;
        try {
            // The provider named in the charge's own row is set up before the query, since that is
            // where its txid is known.
            pix.ConfigurarPSP(pix.CodigoPSPPorNome(psp));
            consultou = pix.ConsultarCobranca(txid, status, e2eid, erro);
        } catch (const std::exception& e) {
            erro = MensagemDaExcecao(e);
        }
        if (!consultou)
            return QString::fromUtf8("Não foi possível consultar o banco sobre o PIX de ") + Reais(valor) + QStringLiteral(": ") + erro;
        // Past its expiry a charge can no longer be paid.
        if (status == QLatin1String("ATIVA") && criada.isValid() && criada.addSecs(pix.ExpiracaoSeg()) < Relogio::Agora())
            status = QStringLiteral("EXPIRADA");
        // The PIX table is brought up to date before the order is touched, so a receipt that fails
        // further down finds the charge already CONCLUIDA next time, without asking the provider
        // again.
        if (status == QLatin1String("CONCLUIDA")) RegistroPix::RegistrarPagamento(d, p.Pix, 0, e2eid, txid);
        else if (status != QLatin1String("ATIVA")) RegistroPix::AtualizarStatus(d, p.Pix, status);
    }
    if (status == QLatin1String("ATIVA"))
        return QString::fromUtf8("PIX de ") + Reais(valor) + QString::fromUtf8(" ainda aguardando pagamento no banco.");
    // Any other ending, such as EXPIRADA, brought no money, so there is nothing to record.
    if (status != QLatin1String("CONCLUIDA")) {
        DescartarCobranca(d, p.Codigo);
        return {};
    }
    // The txid stands in when no e2eid is known; DevolverPixDaOS finds the charge by either.
    const QString referencia = e2eid.isEmpty() ? txid : e2eid;
    if (PixJaRegistrado(d, p.OS, referencia)) {
        DescartarCobranca(d, p.Codigo);
        return {};
    }
    ConferirCaixaAbertoOS(d);
    QString msg;
    // The value is the one in the PIX table, not the one kept with the pending row. It enters as a
    // single part carrying the kept charge's code.
    if (TOSController::ReceberOSEmPartes(d, p.OS, p.Forma, {TParteRecebimentoOS{valor, RefDoPix(referencia), p.Codigo}}, 0, msg))
        return QString::fromUtf8("PIX recebido antes (") + referencia + QString::fromUtf8(") registrado agora na OS: ") + Reais(valor) +
               QStringLiteral(".");
    return QString::fromUtf8("PIX RECEBIDO (") + referencia + QString::fromUtf8(") de ") + Reais(valor) +
           QString::fromUtf8(" ainda não registrado na OS: ") + msg;
}
}  // namespace

// Written into each card payment and searched for when an id was lost. Changing this text would
// leave pending charges without an id impossible to match. Order 12 gives "OS Cod. [12]".
QString PedidoDaOSNoCartao(int os) { return QStringLiteral("OS Cod. [%1]").arg(os); }

// No client, no such person or a blank name all give CONSUMIDOR, so the result is never empty.
QString PagadorDaOS(TDados& d, int cliente) {
    if (cliente > 0) {
        const QString nome = TextoDe(Valor(d, QStringLiteral("select RAZAO from PESSOA where CODIGO = :C"), {{"C", cliente}}));
        if (!nome.isEmpty()) return nome;
    }
    return QStringLiteral("CONSUMIDOR");
}

// Fills the outputs only when the document has 11 or 14 digits, the lengths of a CPF and a CNPJ,
// once its punctuation is dropped. Otherwise both stay empty, the name included.
void LerPagadorPixOS(TDados& d, int cliente, QString& doc, QString& nome) {
    doc.clear();
    nome.clear();
    TConsulta q = Ler(d, QStringLiteral("select CNPJ, RAZAO from PESSOA where CODIGO = :C"), {{"C", cliente}});
    if (q.Vazia()) return;
    QString digitos;
    for (const QChar ch : q.Campo(0).ComoTexto())
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digitos += ch;
    if (digitos.size() != 11 && digitos.size() != 14) return;
    doc = digitos;
    nome = q.Campo(1).ComoTexto().trimmed();
}

// Refunds only a charge that is CONCLUIDA and not tied to a sale, found by e2eid or txid. A
// standard exception comes back as false with its text in oErro, so a caller refunding several can
// go on to the next.
bool DevolverPixDaOS(TDados& d, const QString& referencia, QString& oErro) {
    oErro.clear();
    try {
        TConsulta q = Ler(d,
                          QStringLiteral("select CODIGO, TXID, E2EID, VALOR, PSP from PIX where coalesce(FK_VENDA, 0) = 0 and "
                                         "STATUS = 'CONCLUIDA' and (E2EID = :R or TXID = :R)"),
                          {{"R", referencia.trimmed()}});
        if (q.Vazia()) {
            oErro = QString::fromUtf8("PIX não encontrado na tabela de cobranças.");
            return false;
        }
        TLinhaPix l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.TxId = q.Campo(1).ComoTexto().trimmed();
        l.E2EId = q.Campo(2).ComoTexto().trimmed();
        l.Valor = q.Campo(3).ComoDecimal();
        l.PSP = q.Campo(4).ComoTexto().trimmed();
        l.Status = QStringLiteral("CONCLUIDA");
        return DmPix(d).DevolverLinha(l, oErro);
    } catch (const std::exception& e) {
        oErro = MensagemDaExcecao(e);
        return false;
    }
}

// codigoPix must be above 0: with 0 the row would be taken up later as a card charge and not reach
// AcertarPix.
int GuardarPixDaOS(TDados& d, int os, int forma, int codigoPix, const Decimal& valor) {
    return RegistrarCobranca(d, os, forma, valor, codigoPix);
}

// Records all the charges as parts of one receipt and, if that fails, refunds them one by one. On
// false, oMsg tells why and what became of the money.
bool RegistrarPixDaOS(TDados& d, int os, int forma, const QList<TPixDaOS>& pix, QString& oMsg) {
    QList<TParteRecebimentoOS> partes;
    try {
        for (const TPixDaOS& x : pix) {
            const int guardada =
                InteiroDe(Valor(d, QStringLiteral("select CODIGO from OS_COBRANCA_PENDENTE where FK_OS = :OS and FK_PIX = :P"),
                                {{"OS", os}, {"P", x.CodigoPix}}, 0));
            partes << TParteRecebimentoOS{x.Valor, RefDoPix(x.Referencia), guardada};
        }
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Falha ao registrar o recebimento: ") + MensagemDaExcecao(e);
        // A list read only in part must not be recorded; emptied, it skips the receipt and sends
        // all the charges to the refund below.
        partes.clear();
    }
    if (!partes.isEmpty() && TOSController::ReceberOSEmPartes(d, os, forma, partes, 0, oMsg)) return true;
    LogErro(kAreaOS, QStringLiteral("PIX recebido nao registrado"), QStringLiteral("OS %1 | %2 cobranca(s) | %3").arg(os).arg(pix.size()).arg(oMsg));
    // Nothing of it was recorded: every charge goes back to the payer.
    QStringList erros;
    for (const TPixDaOS& x : pix) {
        QString erro;
        // The refund comes before the delete, so a charge that could not be refunded keeps its
        // row. One failure does not stop the refunds of the others.
        if (!DevolverPixDaOS(d, x.Referencia, erro)) {
            erros << x.Referencia + QStringLiteral(": ") + erro;
            continue;
        }
        try {
            GravarSozinho(d, QStringLiteral("delete from OS_COBRANCA_PENDENTE where FK_OS = :OS and FK_PIX = :P"),
                          {{"OS", os}, {"P", x.CodigoPix}});
        } catch (const std::exception& e) {
            // Refunded, the kept row is dropped by the next receipt.
            LogErro(kAreaOS, QStringLiteral("cobranca PIX devolvida nao descartada"), MensagemDaExcecao(e));
        }
    }
    if (erros.isEmpty()) oMsg += QString::fromUtf8("\r\nO PIX foi devolvido ao pagador.");
    else
        oMsg += QString::fromUtf8("\r\nO PIX NÃO pôde ser devolvido (") + erros.join(QStringLiteral("; ")) +
                QString::fromUtf8("): devolva pela conciliação PIX.");
    return false;
}

// Returns true only when the payment is recorded on the order. The order of steps matters:
// settings read, pending row written, terminal asked, outcome recorded or settled.
bool ReceberOSNoCartao(TDados& d, const TCartaoOS& c, QString& oMsg) {
    oMsg.clear();
    ISuperTEFNoFechamento* s = SuperTEFNoFechamento();
    if (!s) {
        oMsg = QString::fromUtf8("Este computador não tem o SuperTEF instalado.");
        return false;
    }
    TTransacaoSuperTEF t;
    int cobranca = 0;
    try {
        t.Cliente = s->LoadClientTEF(d);
        // Tested before the pending row is written, so a terminal that is not set up leaves no
        // charge behind.
        if (t.Cliente.NomeEmpresa.trimmed().isEmpty()) {
            oMsg = s->MotivoFalhaConfig(d);
            return false;
        }
        cobranca = RegistrarCobranca(d, c.OS, c.Forma, c.Valor);
    } catch (const std::exception& e) {
        oMsg = QString::fromUtf8("Falha ao preparar o pagamento no cartão: ") + MensagemDaExcecao(e);
        return false;
    }
    t.LinhaCliente = c.Pagador;
    // Rounded like the VALOR of the pending row, because a payment whose id was lost is searched
    // for by this value.
    t.Valor = R2(c.Valor);
    t.Codigo = CodigoTransacaoSuperTEF(c.Tipo);
    t.TipoParcela = TipoParcelaSuperTEF(c.Financiamento);
    t.Parcelas = c.Parcelas;
    t.Pedido = PedidoDaOSNoCartao(c.OS);
    t.Descricao = QStringLiteral("RECEBIMENTO OS QUINTAVERA");
    t.TetoSegundos = 180;
    // Keeps the id from within the transaction, not after it, so that if the program stops while
    // the payer is at the terminal the payment can still be found by id.
    t.AoCriar = [&d, cobranca](int id) { GuardarIdDoPagamento(d, cobranca, id); };
    int id = -1;
    const int status = s->ExecutarTransacao(d, t, id);
    // The id is still -1 when the terminal gave none, which makes Acertar search by order and
    // value.
    TPendenteOS p{cobranca, c.OS, c.Forma, id, R2(c.Valor)};
    try {
        if (status == StatusSuperTEF::Pago) {
            QString msg;
            if (Registrar(d, p, msg)) return true;
            LogErro(kAreaOS, QStringLiteral("cartao aprovado nao registrado"),
                    QStringLiteral("OS %1 | pagamento %2 | %3").arg(c.OS).arg(id).arg(msg));
            oMsg = QString::fromUtf8("Pagamento APROVADO na maquininha (TEF POS #%1), mas não registrado na OS: ").arg(id) + msg +
                   QString::fromUtf8("\r\nEle fica guardado e é registrado ao abrir de novo o recebimento desta OS.");
            return false;
        }
        // Whatever the window made of it, the service has the last word.
        const QString acerto = Acertar(d, *s, p);
        // Acertar tells its outcome only by its text, so this must match the start of its message
        // word for word; otherwise a payment just recorded would be reported as not approved.
        if (acerto.startsWith(QString::fromUtf8("Cartão aprovado antes"))) return true;
    } catch (const std::exception& e) {
        LogErro(kAreaOS, QStringLiteral("cobranca de cartao nao acertada"),
                QStringLiteral("OS %1 | pagamento %2 | %3").arg(c.OS).arg(id).arg(MensagemDaExcecao(e)));
    }
    oMsg = (status == StatusSuperTEF::Cancelado ? QStringLiteral("Pagamento CANCELADO na maquininha.")
                                                : QString::fromUtf8("Pagamento NÃO aprovado no POS.")) +
           kAvisoRegistradas;
    return false;
}

QStringList RetomarCartoesPendentesOS(TDados& d, int os) {
    QStringList linhas;
    QList<TPendenteOS> pendentes;
    try {
        TConsulta q = Ler(d,
                          QStringLiteral("select CODIGO, FK_FORMA, coalesce(ID_PAGAMENTO, 0), VALOR, coalesce(FK_PIX, 0) from "
                                         "OS_COBRANCA_PENDENTE where FK_OS = :OS order by CODIGO"),
                          {{"OS", os}});
        // The rows are copied to a list before any is settled, since settling deletes from the
        // same table.
        for (; !q.Eof(); q.Proximo())
            pendentes << TPendenteOS{q.Campo(0).ComoInteiro(), os, q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                                     q.Campo(3).ComoDecimal(), q.Campo(4).ComoInteiro()};
    } catch (const std::exception& e) {
        LogErro(kAreaOS, QStringLiteral("cobrancas de cartao pendentes nao lidas"),
                QStringLiteral("OS %1 | %2").arg(os).arg(MensagemDaExcecao(e)));
        return linhas;
    }
    // Without SuperTEF on this computer the card charges are left as they are, with no line for
    // the user; PIX charges do not need it and are still settled.
    ISuperTEFNoFechamento* s = SuperTEFNoFechamento();
    for (const TPendenteOS& p : pendentes) {
        // A failure becomes the line of its own charge, and the remaining ones are still settled.
        try {
            QString l;
            if (p.Pix > 0) l = AcertarPix(d, p);
            else if (s) l = Acertar(d, *s, p);
            if (!l.isEmpty()) linhas << l;
        } catch (const std::exception& e) {
            linhas << (p.Pix > 0 ? QStringLiteral("PIX de ") : QString::fromUtf8("Cartão de ")) + Reais(p.Valor) +
                          QString::fromUtf8(" não acertado: ") + MensagemDaExcecao(e);
        }
    }
    return linhas;
}
