// Boletos of the parcels a sale return abates: a boleto registered at the
// bank keeps charging the whole parcel, so it is written off before the
// abatement (and before its reversal), a new one is registered for the
// balance afterwards, and what cannot be done automatically becomes a
// warning. The bank work is the boleto module's (its hooks); the bank calls
// sit outside the database write because they cannot be rolled back.
#include "core/data/Dados.h"
#include "core/data/ModuloBoleto.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/devolucao/PassosDevolucao.h"

using namespace PassosDevolucao;

namespace {
// Log area of these steps, also handed to the boleto module's write-off hook.
const QString kDevolucao = QStringLiteral("Devolucao");

// Only R and P count as registrations that need a write-off at the bank. A blank status or B does
// not.
bool RegistradoPelaAPI(const QString& status) { return status == QLatin1String("R") || status == QLatin1String("P"); }
}  // namespace

bool RegistroOnlineDisponivel() { return ModuloBoleto().GanchoRegistroOnlineAtivo(); }

// lista holds "titulo=valor" pairs separated by semicolons, such as "120=50;121=30". It must run
// before the abatement is written, because the balance left is worked out from the current
// VL_RESTANTE. Parcels are handled one by one, and a write-off confirmed at the bank stays done
// even if a later parcel raises.
void TDevolucaoController::BaixarBoletosAbatidos(int devolucao, const QString& lista, TResultadoDevolucao& r) {
    if (lista.isEmpty()) return;
    const bool online = RegistroOnlineDisponivel();
    for (const QString& entrada : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int titulo = entrada.section(QLatin1Char('='), 0, 0).toInt();
        // An unreadable amount counts as zero, which leaves the parcel's whole balance as the
        // amount still owed.
        const Decimal valor = Decimal::Ler(entrada.section(QLatin1Char('='), 1)).value_or(Decimal(0, 2));
        TConsulta t(m_dados.Conexao, QStringLiteral("SELECT DOC, VL_RESTANTE, VRECEBIDO, REMESSA, REGISTRO_STATUS FROM CRECEBER WHERE "
                                                    "CODIGO = :T"));
        t.Param(QStringLiteral("T")).ComoInteiro(titulo);
        t.Abrir();
        if (t.Vazia()) continue;
        QString rotulo = Txt(t.Campo(0));
        if (rotulo.isEmpty()) rotulo = QString::fromUtf8("título ") + QString::number(titulo);
        // Balance once the abatement is written: 100.00 remaining with 30.00 abated gives 70.00.
        const Decimal depois = Dec(t.Campo(1)) - valor;
        const QString remessa = Txt(t.Campo(3)).isEmpty() ? QStringLiteral("N") : Txt(t.Campo(3));
        const QString status = Txt(t.Campo(4));
        if (!RegistradoPelaAPI(status)) {
            // A parcel sent by remittance only yields a warning, and the return goes on. Status B
            // is left out because that boleto no longer needs anything from the bank. In the text
            // the balance is held at zero when the abatement exceeds it.
            if (remessa == QLatin1String("S") && status != QLatin1String("B")) {
                r.AvisoBoleto += QStringLiteral("\nA parcela ") + rotulo +
                                 QString::fromUtf8(" foi em remessa ao banco, e o sistema não pede baixa nem abatimento por remessa: "
                                                   "peça ao banco que o boleto dela cobre ") +
                                 Dinheiro(qMax(Decimal(0, 2), depois)) + QStringLiteral(".");
                LogAviso(kDevolucao, QStringLiteral("boleto da parcela abatida em remessa"),
                         QStringLiteral("devolucao %1, titulo %2 (%3)").arg(devolucao).arg(titulo).arg(rotulo));
            }
            continue;
        }
        // With online registration off the return is not refused; the user is told to settle the
        // boleto with the bank. Only a write-off that was tried and not confirmed stops it.
        if (!online) {
            r.AvisoBoleto += QStringLiteral("\nA parcela ") + rotulo +
                             QString::fromUtf8(" tem boleto registrado no banco pela API, e o registro online está desligado: "
                                               "peça ao banco a baixa ou o abatimento dele.");
            LogAviso(kDevolucao, QStringLiteral("boleto da parcela abatida sem baixa"),
                     QStringLiteral("devolucao %1, titulo %2: registro online desligado").arg(devolucao).arg(titulo));
            continue;
        }
        const QString texto = QStringLiteral("devolucao %1, titulo %2").arg(devolucao).arg(titulo);
        LogPasso(kDevolucao, QStringLiteral("baixa do boleto da parcela abatida"), texto);
        QString msg;
        // A refusal raises, so the caller cannot go on to abate a parcel whose boleto may still
        // charge the full value. The bank cannot be rolled back, so the message also names the
        // parcels already written off.
        if (!ModuloBoleto().GanchoBaixarBoletoDoTitulo(titulo, kDevolucao, texto, msg)) {
            LogErro(kDevolucao, QStringLiteral("devolucao recusada: boleto nao baixado"), texto + QStringLiteral(": ") + msg);
            if (!m_boletosBaixados.isEmpty())
                msg += QStringLiteral("\n\nO boleto da(s) parcela(s) ") + m_boletosBaixados.join(QStringLiteral(", ")) +
                       QString::fromUtf8(" já foi baixado no banco: se mudar o destino, emita outro pelo F7 do Contas a Receber.");
            throw Excecao(QStringLiteral("O boleto da parcela ") + rotulo +
                          QString::fromUtf8(" está registrado no banco, e a baixa dele não foi confirmada:\n") + msg +
                          QString::fromUtf8("\n\nA devolução NÃO foi finalizada (nada foi gravado). Resolva no banco e finalize de "
                                            "novo, ou escolha outro destino (Gera Crédito ou Devolve Dinheiro)."));
        }
        ++r.BoletosBaixados;
        // A member, not a local: the list is only appended to here, so it still names the boletos
        // written off by an earlier attempt on the same controller.
        m_boletosBaixados << rotulo;
        // A parcel of 100.00 with 30.00 abated and nothing received still owes 70.00 and is
        // counted for a new boleto. Abated in full, it owes nothing and needs none. With an
        // earlier receipt it gets a warning instead. The half-cent margin keeps a rounding residue
        // from passing for a debt or a receipt.
        if (depois > kMeioCentavo) {
            if (Dec(t.Campo(2)) <= kMeioCentavo) ++r.BoletosReemitir;
            else
                r.AvisoBoleto += QStringLiteral("\nA parcela ") + rotulo +
                                 QString::fromUtf8(" já tem recebimento: o boleto dela foi baixado no banco e o novo não sai "
                                                   "sozinho, porque o boleto cobra o valor da parcela, não o saldo. Cobre os R$") +
                                 Dinheiro(depois) + QString::fromUtf8(" à parte.");
        }
    }
}

// Gives 0 when no parcel needs a new boleto, -1 with msg filled when some do but none was
// registered, and otherwise the number registered. The parcels are found again in the database
// from the return's abatements, so the abatements must already be written.
int TDevolucaoController::ReemitirBoletosDaDevolucao(int devolucao, QString& msg, QList<int>* oTitulos) {
    msg.clear();
    // Emptied first, so a caller that gets 0 or -1 never sees titles from an earlier call.
    if (oTitulos) oTitulos->clear();
    // Takes parcels whose boleto was written off (B), which still owe more than half a cent and
    // have no receipt, the same condition under which BaixarBoletosAbatidos counts them. DISTINCT
    // keeps a parcel abated twice by the return from being registered twice.
    TConsulta q(m_dados.Conexao, QStringLiteral(
        "SELECT DISTINCT R.CODIGO FROM DEVOLUCAO_ABATIMENTO A JOIN CRECEBER R ON R.CODIGO = A.FK_TITULO WHERE A.ORIGEM = 'V' AND "
        "A.FK_DEVOLUCAO = :D AND TRIM(COALESCE(R.REGISTRO_STATUS, '')) = 'B' AND R.VL_RESTANTE > 0.005 AND COALESCE(R.VRECEBIDO, "
        "0) <= 0.005 AND COALESCE(R.SITUACAO, 'A') <> 'T' ORDER BY R.CODIGO"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    QList<int> titulos;
    for (; !q.Eof(); q.Proximo()) titulos << Int(q.Campo(0));
    if (titulos.isEmpty()) return 0;
    if (!RegistroOnlineDisponivel()) {
        msg = QString::fromUtf8("O registro online do boleto está desligado: o boleto novo não foi registrado.");
        return -1;
    }
    LogPasso(kDevolucao, QStringLiteral("boleto novo das parcelas abatidas"),
             QStringLiteral("devolucao %1: %2 parcela(s)").arg(devolucao).arg(titulos.size()));
    const int registrados = ModuloBoleto().GanchoRegistrarBoletosNovos(titulos, msg);
    // One registered boleto is enough for success, and msg then stays as the hook left it.
    if (registrados < 1) {
        LogErro(kDevolucao, QStringLiteral("boleto novo nao registrado"), QStringLiteral("devolucao %1: %2").arg(devolucao).arg(msg));
        return -1;
    }
    LogInfo(kDevolucao, QStringLiteral("boleto novo registrado"), QStringLiteral("devolucao %1: %2 boleto(s)").arg(devolucao).arg(registrados));
    // These are the parcels submitted, so the list can be longer than the number returned.
    if (oTitulos) *oTitulos = titulos;
    return registrados;
}

// Runs before the reversal, while the boletos still carry the abated value. Besides the write-offs
// it collects in titulos the comma-separated parcels that AvisosParcelasReabertas takes
// afterwards.
void TDevolucaoController::BaixarBoletosAntesDoEstorno(int devolucao, QString& avisos, QString& titulos) {
    avisos.clear();
    titulos.clear();
    const bool online = RegistroOnlineDisponivel();
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT DISTINCT R.CODIGO, TRIM(COALESCE(R.REGISTRO_STATUS, '')), TRIM(COALESCE(R.DOC, "
                                                "'')) FROM DEVOLUCAO_ABATIMENTO A JOIN CRECEBER R ON R.CODIGO = A.FK_TITULO WHERE "
                                                "A.ORIGEM = 'V' AND A.FK_DEVOLUCAO = :D ORDER BY 1"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const int titulo = Int(q.Campo(0));
        const QString status = Txt(q.Campo(1)), doc = Txt(q.Campo(2));
        // The parcel joins the list before the status is tested, so those without a registered
        // boleto are also checked after the reversal.
        if (!titulos.isEmpty()) titulos += QLatin1Char(',');
        titulos += QString::number(titulo);
        if (!RegistradoPelaAPI(status)) continue;
        if (!online) {
            avisos += QStringLiteral("\nA parcela ") + doc +
                      QString::fromUtf8(" tem boleto registrado no banco pela API, e o registro online está desligado: peça ao "
                                        "banco a baixa dele (ele cobra o valor abatido).");
            continue;
        }
        const QString texto = QStringLiteral("devolucao %1, titulo %2").arg(devolucao).arg(titulo);
        LogPasso(kDevolucao, QStringLiteral("baixa do boleto antes do estorno"), texto);
        QString msg;
        if (!ModuloBoleto().GanchoBaixarBoletoDoTitulo(titulo, kDevolucao,
                                                       QStringLiteral("estorno da devolucao %1, titulo %2").arg(devolucao).arg(titulo),
                                                       msg)) {
            LogErro(kDevolucao, QStringLiteral("estorno recusado: boleto nao baixado"), texto + QStringLiteral(": ") + msg);
            // Raising here keeps the caller from reversing while the bank still charges the abated
            // value. Write-offs confirmed for earlier parcels in the loop remain.
            throw Excecao(QStringLiteral("O boleto da parcela ") + doc +
                          QString::fromUtf8(" está registrado no banco com o valor abatido, e a baixa dele não foi confirmada:\n") +
                          msg + QString::fromUtf8("\n\nO estorno NÃO foi feito (nada foi gravado). Resolva no banco e estorne de novo."));
        }
    }
}

// Meant for after the reversal: it reads the balances as they stand again and explains what the
// customer's boleto will not cover. An empty list gives no warnings.
void TDevolucaoController::AvisosParcelasReabertas(const QString& titulos, QString& avisos) {
    avisos.clear();
    if (titulos.isEmpty()) return;
    for (const QString& chave : titulos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Parcels of another TIPO, or with nothing left to pay, return no row and are passed over.
        TConsulta q(m_dados.Conexao, QStringLiteral("SELECT TRIM(COALESCE(DOC, '')), VL_RESTANTE, COALESCE(VRECEBIDO, 0), VALOR, "
                                                    "TRIM(COALESCE(REMESSA, '')), TRIM(COALESCE(REGISTRO_STATUS, '')) FROM CRECEBER "
                                                    "WHERE CODIGO = :T AND TIPO = 'B' AND VL_RESTANTE > 0.005"));
        q.Param(QStringLiteral("T")).ComoInteiro(chave.toInt());
        q.Abrir();
        if (q.Vazia()) continue;
        const QString status = Txt(q.Campo(5));
        // No warning here for R or P; with online registration off, BaixarBoletosAntesDoEstorno
        // has already written one.
        if (RegistradoPelaAPI(status)) continue;
        const Decimal resta = Dec(q.Campo(1));
        QString linha = QString::fromUtf8("\nATENÇÃO: a parcela ") + Txt(q.Campo(0)) + QStringLiteral(" voltou a dever R$") + Dinheiro(resta);
        // The first matching case wins, and a receipt comes first because a new boleto would
        // charge the parcel's full value. With VALOR 100.00, 40.00 received and 60.00 left, the
        // warning quotes both 100.00 and 60.00. Remittance comes next, then any other status left
        // by the bank, and last a parcel with no status at all.
        if (Dec(q.Campo(2)) > kMeioCentavo)
            linha += QString::fromUtf8(" e já tem recebimento: o boleto do F7 sai pelo valor da parcela (R$") + Dinheiro(Dec(q.Campo(3))) +
                     QString::fromUtf8("), não pelo saldo. Cobre os R$") + Dinheiro(resta) + QString::fromUtf8(" à parte.");
        else if (Txt(q.Campo(4)) == QLatin1String("S"))
            linha += QStringLiteral(" e foi em remessa ao banco: confira no banco o valor do boleto dela.");
        else if (!status.isEmpty())
            linha += QString::fromUtf8(" e está sem boleto vivo no banco: emita outro pelo F7 do Contas a Receber.");
        else
            linha += QString::fromUtf8(": se o boleto dela foi impresso depois da devolução, ele cobra o valor abatido -- emita outro "
                                       "pelo F7 do Contas a Receber.");
        // Each warning starts with a line break, so the text can be appended directly to a
        // heading.
        avisos += linha;
    }
}
