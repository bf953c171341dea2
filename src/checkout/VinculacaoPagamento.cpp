/*
 * Binds a sale's stand-alone card payments to the captured receipt data, one line at a time. The
 * pending lines are read into a list first; each is then shown to the installed capture callback
 * and written before the next is asked. A cancelled capture raises and stops the sale's
 * conclusion, but earlier lines keep their data, so a repeated run asks only for those still
 * without an authorisation code.
 */
#include "checkout/VinculacaoPagamento.h"

#include "checkout/MaquinasCartao.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QLocale>

namespace {
TCapturaPagamento& Captura() {
    static TCapturaPagamento c;
    return c;
}

struct TLinhaParaVincular {
    int Codigo = 0;
    QString Descricao;
};

QList<TLinhaParaVincular> LinhasParaVincular(TDados& d, int venda) {
    // Lines settled through either TEF route are left out. A null or blank authorisation code
    // counts as missing, so a line leaves this list once a non-blank code is saved.
    TConsulta q(d.Conexao, QStringLiteral("SELECT v.CODIGO, f.DESCRICAO, v.VALOR FROM VENDAS_FPG v JOIN FORMA_PAGAMENTO f ON f.CODIGO = "
                                          "v.ID_FORMA WHERE v.VENDAS_MASTER = :V AND v.VALOR > 0 AND v.TIPO IN ('C', 'E') AND "
                                          "COALESCE(v.FEZ_TEF, 'N') <> 'S' AND COALESCE(f.USA_TEF, 'N') <> 'S' AND "
                                          "COALESCE(f.USA_SUPERTEF, 'N') <> 'S' AND f.EXIGE_CAPTURA_CART = 'S' AND "
                                          "TRIM(COALESCE(v.CODIGOAUTORIZACAO, '')) = '' ORDER BY v.CODIGO"));
    q.Param(QStringLiteral("V")) = venda;
    q.Abrir();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QList<TLinhaParaVincular> r;
    // The double serves only the displayed text: 1234.5 is shown as "Valor: R$ 1.234,50".
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed() + QStringLiteral("    Valor: R$ ") +
                                                br.toString(q.Campo(2).ComoDecimal().ParaDouble(), 'f', 2)});
    return r;
}

void GravarVinculo(TDados& d, int linha, const TPagamentoCapturado& c) {
    d.GravarAtomico(QStringLiteral("vinculacao do pagamento %1").arg(linha), [&] {
        TConsulta u(d.Conexao, QStringLiteral("UPDATE VENDAS_FPG SET CODIGOAUTORIZACAO = :AUT, CNPJ_ADQUIRENTE = :CNPJ, ID_TERM_PAG = :TERM, "
                                              "BANDEIRA = :BAND, DT_PAGAMENTO = :DT, TP_INTEGRA = '2' WHERE CODIGO = :C"));
        // Anything past 60 characters is cut off.
        u.Param(QStringLiteral("AUT")) = c.Autorizacao.left(60);
        u.Param(QStringLiteral("CNPJ")) = c.Cnpj;
        u.Param(QStringLiteral("TERM")) = c.IdTerminal;
        u.Param(QStringLiteral("BAND")) = c.Bandeira;
        // This is the moment of binding, not a time taken from the receipt.
        u.Param(QStringLiteral("DT")) = Relogio::Agora();
        u.Param(QStringLiteral("C")) = linha;
        u.Executar();
    });
}
}  // namespace

void DefinirCapturaPagamento(TCapturaPagamento captura) { Captura() = std::move(captura); }

QString NomeBandeira(const QString& codigo) {
    for (const TBandeiraCartao& b : BandeirasDeCartao())
        if (codigo == QLatin1String(b.Codigo)) return QString::fromUtf8(b.Nome);
    return codigo;
}

void VincularPagamentosCE(TDados& d, int venda) {
    if (!VinculacaoPagObrigatoriaCE(d)) return;
    for (const TLinhaParaVincular& l : LinhasParaVincular(d, venda)) {
        TPagamentoCapturado c;
        // The empty check must come first, since calling an empty std::function throws its own
        // exception instead of the message below. The capture record is new for each line, so no
        // data carries over from the previous one.
        if (!Captura() || !Captura()(d, l.Descricao, c)) {
            LogAviso(QStringLiteral("Fechamento"), QStringLiteral("vinculacao do pagamento cancelada"),
                     QStringLiteral("venda %1 | linha %2").arg(venda).arg(l.Codigo));
            throw Excecao(QStringLiteral("Vinculacao do pagamento (CE) cancelada. Finalizacao abortada."));
        }
        GravarVinculo(d, l.Codigo, c);
        LogInfo(QStringLiteral("Fechamento"), QStringLiteral("pagamento vinculado"),
                QStringLiteral("venda %1 | linha %2 | %3 | %4").arg(venda).arg(l.Codigo).arg(c.Bandeira, c.IdTerminal));
    }
}
