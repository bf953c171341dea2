#include "sales/devolucao/ListaDevolucoes.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/PassosDevolucao.h"

#include <QRegularExpression>

using namespace PassosDevolucao;

namespace ListaDevolucoes {
namespace {
// The order field of each column; identifiers come from this fixed list only.
const char* const kOrdemVenda[] = {"M.CODIGO", "M.FK_VENDA", "M.DATA", "P.RAZAO", "V.NOME", "M.TIPO_DEVOLUCAO", "M.TOTAL"};
const char* const kOrdemCompra[] = {"M.CODIGO", "M.NUMERO_COMPRA", "M.DATA", "P.RAZAO", "M.TOTAL"};

bool PesquisaPorParte(TDados& d, int empresa) {
    TConsulta q(d.Conexao, QStringLiteral("select PESQUISA_POR_PARTE from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    return !q.Vazia() && Txt(q.Campo(0)) == QLatin1String("S");
}

}  // namespace

const std::vector<TColuna>& Colunas(TTipo tipo) {
    static const std::vector<TColuna> venda = {{"Código", "Código", 0.063}, {"Nº Venda", "NºVenda", 0.082},
                                               {"Data", "Data", 0.082},     {"Cliente", "Cliente", 0.25},
                                               {"Vendedor", "Vendedor", 0.15}, {"Tipo", "Tipo", 0.13},
                                               {"Total", "Total", 0.08}};
    static const std::vector<TColuna> compra = {{"Código", "Código", 0.06}, {"Nº Compra", "NºCompra", 0.08},
                                                {"Data", "Data", 0.08},     {"Fornecedor", "Forncedor", 0.5},
                                                {"Total", "Total", 0.1}};
    return tipo == TTipo::Venda ? venda : compra;
}

TLinhas Ler(TDados& d, TTipo tipo, const TFiltro& f) {
    if (!f.inicio.isValid() || !f.fim.isValid() || f.inicio > f.fim || f.inicio.year() < 1900 || f.fim.year() > 2999)
        throw Excecao(QString::fromUtf8("Período inválido: confira as datas."));
    const bool venda = tipo == TTipo::Venda;
    const int colunaTotal = int(Colunas(tipo).size()) - 1;
    const int coluna = qBound(0, f.coluna, colunaTotal);
    QString sql = venda ? QStringLiteral("select M.CODIGO, M.FK_VENDA, M.DATA, P.RAZAO, V.NOME, M.TIPO_DEVOLUCAO, M.TOTAL, M.SITUACAO, "
                                         "coalesce(M.FK_NFE, 0) from DEVOLUCAO_MASTER M left join PESSOA P on P.CODIGO = M.FK_CLIENTE "
                                         "left join VENDEDORES V on V.CODIGO = M.FK_VENDEDOR where M.FKEMPRESA = :E")
                        : QStringLiteral("select M.CODIGO, M.NUMERO_COMPRA, M.DATA, P.RAZAO, M.TOTAL, M.SITUACAO, "
                                         "coalesce(M.FK_NFE, 0) from DEVOLUCA_COMPRA_M M left join PESSOA P on P.CODIGO = "
                                         "M.FK_FORNECEDOR where M.FK_EMPRESA = :E");
    sql += QStringLiteral(" and M.DATA between :INICIO and :FIM");
    const QString texto = f.texto.trimmed();
    QVariant busca;
    if (!texto.isEmpty()) {
        const QString campo = QLatin1String((venda ? kOrdemVenda : kOrdemCompra)[coluna]);
        if (coluna == 0 || coluna == 1) {
            bool ok = false;
            const qint64 n = texto.toLongLong(&ok);
            // Only ASCII digits make a number (no sign, no other scripts).
            if (!ok || n < 0 || n > 2147483647 || texto.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
                throw Excecao(QString::fromUtf8("Digite apenas números para localizar por ") +
                              QString::fromUtf8(Colunas(tipo)[coluna].titulo) + QStringLiteral("."));
            sql += QStringLiteral(" and %1 = :BUSCA").arg(campo);
            busca = n;
        } else if (coluna == colunaTotal) {
            const std::optional<Decimal> v = Decimal::LerDigitado(texto);
            if (!v) throw Excecao(QString::fromUtf8("Digite um valor para localizar pelo Total (ex.: 10,50)."));
            sql += QStringLiteral(" and M.TOTAL >= :BUSCA");
            busca = QVariant::fromValue(*v);
        } else if (coluna != 2) {
            sql += QStringLiteral(" and upper(%1) like upper(:BUSCA)").arg(campo);
            busca = (PesquisaPorParte(d, f.empresa) ? QStringLiteral("%") : QString()) + texto.left(100) + QStringLiteral("%");
        }
    }
    if (f.aba == 1) sql += QStringLiteral(" and M.SITUACAO = 'A'");
    else if (f.aba == 2) sql += QStringLiteral(" and M.SITUACAO = 'F'");
    // Ties keep the returns' own order, so a re-run lists them the same way.
    sql += QStringLiteral(" order by %1%2, M.CODIGO").arg(QLatin1String((venda ? kOrdemVenda : kOrdemCompra)[coluna]),
                                                          f.decrescente ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    auto q = d.ConsultaDoConfirmado(sql);
    q->Param(QStringLiteral("E")).ComoInteiro(f.empresa);
    q->Param(QStringLiteral("INICIO")).ComoData(f.inicio);
    q->Param(QStringLiteral("FIM")).ComoData(f.fim);
    if (busca.isValid()) q->Param(QStringLiteral("BUSCA")) = busca;
    q->Abrir();
    TLinhas r;
    r.total = Decimal(0, 2);
    const int campos = colunaTotal + 3;
    for (; !q->Eof(); q->Proximo()) {
        QVariantList l;
        for (int i = 0; i < campos; ++i) l << q->Campo(i).Valor();
        r.total += Dec(q->Campo(colunaTotal));
        r.linhas.push_back(l);
    }
    return r;
}

QString RecusaDaAlteracao(const QString& situacao) {
    return situacao.trimmed() == QLatin1String("F") ? QString::fromUtf8("Devolução FINALIZADA não pode ser alterada!") : QString();
}

QString RecusaDaImpressao(const QString& situacao) {
    return situacao.trimmed() == QLatin1String("F") ? QString() : QString::fromUtf8("Só é permitido a impressão de Devolução Fechada!");
}

bool TeclaAceita(TTipo tipo, int coluna, QChar c) {
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (coluna == 0 || coluna == 1) return digito;
    if (coluna == int(Colunas(tipo).size()) - 1) return digito || c == QLatin1Char(',');
    return true;
}

int NFeDaDevolucao(TDados& d, TTipo tipo, int devolucao) {
    TConsulta q(d.Conexao, tipo == TTipo::Venda ? QStringLiteral("select coalesce(FK_NFE, 0) from DEVOLUCAO_MASTER where CODIGO = :D")
                                                : QStringLiteral("select coalesce(FK_NFE, 0) from DEVOLUCA_COMPRA_M where CODIGO = :D"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    return q.Vazia() ? 0 : Int(q.Campo(0));
}
}  // namespace ListaDevolucoes
