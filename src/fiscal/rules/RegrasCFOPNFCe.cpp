/*
 * Checks the CFOP of consumer-invoice items against a fixed list plus a table of state exceptions,
 * and filters the component's 725 rejections with the same table. ErrosDaValidacaoNFCe runs the
 * stages in order: ValidarCFOPNFCe builds the user's messages, RegrasDoComponenteNFCe produces 725
 * lines that ignore the exceptions, and TolerarRejeicao725 clears them when exceptions cover them
 * all. BuscarExcecaoCFOP is the lookup shared by the check and the tolerance, so both read state,
 * environment and date alike.
 */
#include "fiscal/rules/RegrasCFOPNFCe.h"

#include "fiscal/rules/ValidacaoNFCe.h"

#include <QElapsedTimer>
#include <QTime>

#include "core/log/Log.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Relogio.h"

#include <QRegularExpression>

namespace {
// Turns a date into yyyymmdd so that it compares as an integer with the table's starts: 5 October
// 2026 gives 20261005. An invalid QDate gives 0, which is before any dated start.
int DataNumerica(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

int Inicio(const TExcecaoCFOPNFCe& e, TAmbienteNFCe ambiente) {
    return ambiente == TAmbienteNFCe::Producao ? e.InicioProducao : e.InicioHomologacao;
}

// The start day itself counts. For AM in production, 2026-10-04 gives 20261004, below 20261005,
// and is refused, while the next day is accepted.
bool EmVigor(const TExcecaoCFOPNFCe& e, TAmbienteNFCe ambiente, const QDate& data) {
    const int inicio = Inicio(e, ambiente);
    return inicio == 0 || DataNumerica(data) >= inicio;
}

QString OuTraco(const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; }
} // namespace

const QStringList& CFOPsAceitosNFCe() {
    static const QStringList lista = {"5101", "5102", "5103", "5104", "5115", "5405", "5656", "5667", "5933"};
    return lista;
}

const QList<TExcecaoCFOPNFCe>& ExcecoesCFOPNFCe() {
    // The last two values are the test start, then the production start, as in the struct;
    // swapping them would shift AM's rule by a week. Only the first row in force for a state and
    // CFOP is ever used.
    static const QList<TExcecaoCFOPNFCe> tabela = {
        {"RS", "5949", "90", "900", "integracao de meios de pagamento eletronico", 0, 0},
        {"SP", "5949", "40", "900", "gorjeta / taxa de servico", 0, 0},
        {"ES", "5949", "90", "900", "gorjeta / taxa de servico", 0, 0},
        {"CE", "5403", "90", "900", "RE 574.706/PR - STF", 0, 0},
        {"AM", "5949", "40", "900", "gorjeta / taxa de servico", 20260928, 20261005},
    };
    return tabela;
}

bool CFOPAceitoNFCe(const QString& cfop) { return CFOPsAceitosNFCe().contains(ApenasDigitos(cfop)); }

// The state is normalised here but the CFOP is compared as given, so callers must pass it already
// reduced to digits.
std::optional<TExcecaoCFOPNFCe> BuscarExcecaoCFOP(const QString& uf, const QString& cfop, TAmbienteNFCe ambiente,
                                                  const QDate& data) {
    const QString u = uf.trimmed().toUpper();
    for (const auto& e : ExcecoesCFOPNFCe())
        if (e.UF == u && e.CFOP == cfop && EmVigor(e, ambiente, data)) return e;
    return std::nullopt;
}

QString UFsComExcecaoCFOP(const QString& cfop, TAmbienteNFCe ambiente, const QDate& data) {
    QStringList partes;
    for (const auto& e : ExcecoesCFOPNFCe()) {
        if (e.CFOP != cfop) continue;
        const int inicio = Inicio(e, ambiente);
        // A start still ahead is split back into day, month and year: 20261005 gives 5, 10 and
        // 2026, shown as 05/10/2026. A start of 0 takes the other branch.
        if (inicio > DataNumerica(data))
            partes << QString::asprintf("%s (a partir de %.2d/%.2d/%.4d)", qPrintable(e.UF), inicio % 100,
                                        inicio / 100 % 100, inicio / 10000);
        else
            partes << e.UF;
    }
    return partes.join(QStringLiteral(", "));
}

QString MensagemCFOPNFCe(const QString& uf, const QString& cfop, const QString& cstItem, TAmbienteNFCe ambiente,
                         const QDate& data, int item, const QString& descricao, const QString& csosnItem) {
    // An empty CFOP yields no message here; in ErrosDaValidacaoNFCe such an item is still refused,
    // because the component's rule reports it and the tolerance has no CFOP to look up.
    if (cfop.isEmpty() || CFOPsAceitosNFCe().contains(cfop)) return {};
    const QString u = uf.trimmed().toUpper();
    const auto excecao = BuscarExcecaoCFOP(u, cfop, ambiente, data);
    if (!excecao) {
        const QString ufs = UFsComExcecaoCFOP(cfop, ambiente, data);
        // The list can include the note's own state when its exception starts later, so an AM user
        // sees the date from which the CFOP will be accepted.
        QString m = !ufs.isEmpty()
                        ? QStringLiteral("Item %1 (%2): CFOP %3 nao e aceito em NFC-e no estado %4. A NT 2023.003 so "
                                         "libera esse CFOP em NFC-e para: %5.")
                              .arg(item).arg(descricao, cfop, u, ufs)
                        : QStringLiteral("Item %1 (%2): CFOP %3 nao e aceito em NFC-e. Aceitos: 5101, 5102, 5103, "
                                         "5104, 5115, 5405, 5656, 5667 e 5933.")
                              .arg(item).arg(descricao, cfop);
        return m + QStringLiteral(" Troque o CFOP do produto ou emita esta operacao como ") +
               QStringLiteral("NF-e modelo 55, onde a regra nao se aplica.");
    }
    // One matching code is enough, and an empty one never matches. In SP, CFOP 5949 passes with
    // CST 40 or with CSOSN 900, but CST 90 without a CSOSN is refused.
    if ((!csosnItem.isEmpty() && csosnItem == excecao->CSOSN) || (!cstItem.isEmpty() && cstItem == excecao->CST))
        return {};
    return QStringLiteral("Item %1 (%2): em %3 o CFOP %4 (%5) so vale com CST %6 (regime normal) ou CSOSN %7 "
                          "(Simples). O item esta com CST %8 / CSOSN %9.")
        .arg(item)
        .arg(descricao, u, cfop, excecao->Descricao, excecao->CST, excecao->CSOSN, OuTraco(cstItem),
             OuTraco(csosnItem));
}

bool ExcecaoCFOP5949(const QString& uf, TAmbienteNFCe ambiente, const QDate& data, QString& cfop, QString& cst,
                     QString& csosn) {
    const auto e = BuscarExcecaoCFOP(uf, QStringLiteral("5949"), ambiente, data);
    cfop = e ? e->CFOP : QString();
    cst = e ? e->CST : QString();
    csosn = e ? e->CSOSN : QString();
    return e.has_value();
}

bool ExcecaoCFOP5949DaUF(const QString& uf, QString& cfop, QString& cst, QString& csosn) {
    return ExcecaoCFOP5949(uf, TAmbienteNFCe::Producao, Relogio::Agora().date(), cfop, cst, csosn);
}

bool TolerarRejeicao725(const QString& uf, TAmbienteNFCe ambiente, const QDate& data,
                        const std::function<QString(int item)>& cfopDoItem, QString& mensagens) {
    if (mensagens.trimmed().isEmpty()) return false;
    const QString u = uf.trimmed().toUpper();
    const QStringList linhas = mensagens.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    int toleradas = 0;
    for (int i = linhas.size() - 1; i >= 0; --i) {
        const QString linha = linhas.at(i);
        if (linha.trimmed().isEmpty()) continue;
        if (!linha.startsWith(QLatin1String("725-"))) return false;
        const int p = linha.indexOf(QLatin1String("[NITEM:"), 0, Qt::CaseInsensitive);
        if (p < 0) return false;
        // Seven is the length of the marker. [nItem:3] leaves 3] and then 3; the whole rest of the
        // line is read, so no other digits may follow the item number.
        const QString digitos = ApenasDigitos(linha.mid(p + 7));
        const int item = digitos.isEmpty() ? 0 : digitos.toInt();
        const QString cfop = ApenasDigitos(cfopDoItem(item));
        const auto excecao = cfop.isEmpty() ? std::nullopt : BuscarExcecaoCFOP(u, cfop, ambiente, data);
        if (!excecao) return false;
        LogAviso(QStringLiteral("Fiscal"), QStringLiteral("rejeicao 725 do ACBr tolerada"),
                 QStringLiteral("UF %1, item %2, CFOP %3 -- %4 (NT 2023.003)")
                     .arg(u).arg(item).arg(cfop, excecao->Descricao));
        ++toleradas;
    }
    if (toleradas == 0) return false;
    mensagens.clear();
    return true;
}

namespace {
// Only 2 selects the test environment; an empty or unknown value is judged by the production
// dates.
TAmbienteNFCe AmbienteDaNota(const TNFe& n) {
    return n.infNFe.ide.tpAmb.trimmed() == QLatin1String("2") ? TAmbienteNFCe::Homologacao : TAmbienteNFCe::Producao;
}
QDate DataDaNota(const TNFe& n) {
    return n.infNFe.ide.dhEmi.isValid() ? n.infNFe.ide.dhEmi.date() : Relogio::Agora().date();
}
QString UFDaNota(const TNFe& n) { return n.infNFe.emitente.enderEmit.UF.trimmed().toUpper(); }
} // namespace

bool ValidarCFOPNFCe(const std::vector<TNFe>& notas, QString& mensagens) {
    mensagens.clear();
    bool ok = true;
    for (const TNFe& n : notas) {
        if (n.infNFe.ide.mod.trimmed() != QLatin1String("65")) continue;
        const QString uf = UFDaNota(n);
        const QDate data = DataDaNota(n);
        const TAmbienteNFCe ambiente = AmbienteDaNota(n);
        for (const TDet& d : n.infNFe.det) {
            const QString m = MensagemCFOPNFCe(uf, ApenasDigitos(d.prod.CFOP), d.imposto.ICMS.CST, ambiente, data,
                                               d.nItem.toInt(), d.prod.xProd, d.imposto.ICMS.CSOSN);
            if (m.isEmpty()) continue;
            mensagens += m + QStringLiteral("\r\n");
            ok = false;
        }
    }
    if (!ok) LogAviso(QStringLiteral("Fiscal"), QStringLiteral("CFOP recusado antes de transmitir a NFC-e"), mensagens);
    return ok;
}

bool TolerarRejeicao725(const std::vector<TNFe>& notas, QString& mensagens) {
    // The 725 lines carry an item number but not the note, so with two notes an item could not be
    // traced to its CFOP.
    if (mensagens.trimmed().isEmpty() || notas.size() != 1 || notas.front().infNFe.ide.mod.trimmed() != QLatin1String("65"))
        return false;
    const TNFe& n = notas.front();
    auto cfopDoItem = [&n](int item) {
        for (const TDet& d : n.infNFe.det)
            if (d.nItem.toInt() == item) return d.prod.CFOP;
        return QString();
    };
    return TolerarRejeicao725(UFDaNota(n), AmbienteDaNota(n), DataDaNota(n), cfopDoItem, mensagens);
}

QString RegrasDoComponenteNFCe(const TNFe& nfe) {
    QString r;
    if (nfe.infNFe.ide.mod.trimmed() != QLatin1String("65")) return r;
    for (const TDet& d : nfe.infNFe.det)
        if (!CFOPAceitoNFCe(d.prod.CFOP))
            r += QStringLiteral("725-Rejeicao: NFC-e com CFOP invalido [nItem:%1]\r\n").arg(d.nItem.trimmed());
    return r;
}

QString ErrosDaValidacaoNFCe(const TNFe& nfe) {
    QElapsedTimer tempo;
    tempo.start();
    QString mensagens;
    bool ok = ValidarCFOPNFCe({nfe}, mensagens);
    if (ok) {
        // Past our own check, the component's rules still refuse the states'
        // exception CFOPs (it does not know them): those 725s are tolerated.
        mensagens = RegrasDoComponenteNFCe(nfe);
        // The tolerance looks at state, CFOP, environment and date but not at CST or CSOSN, so it
        // relies on ValidarCFOPNFCe having passed first. For an SP item with 5949 and CST 40, the
        // first check passes, the 725 line is matched to the SP row and cleared, and the result is
        // empty.
        ok = mensagens.trimmed().isEmpty() || TolerarRejeicao725({nfe}, mensagens);
    }
    if (ok) return {};
    const QString duracao = QTime(0, 0).addMSecs(int(tempo.elapsed())).toString(QStringLiteral("hh:mm:ss:zzz"));
    return QStringLiteral("Erros encontrados\r") + mensagens + QStringLiteral("\r\r\n\rTempo: ") + duracao;
}
