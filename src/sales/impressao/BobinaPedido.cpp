#include "sales/impressao/BobinaPedido.h"

#include "catalog/SerieProduto.h"
#include "core/data/Dados.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "sales/impressao/TextoDaBobina.h"
#include "sales/pedido/ListaVendas.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/RegrasCupomPedido.h"
#include "pos/RegrasPagamento.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace BobinaPedido {
namespace {
QString T(TConsulta& q, const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto().trimmed(); }
QString Milhar(const Decimal& v) { return QLocale(QLocale::English).toString(v.ParaDouble(), 'f', 2); }
QString Simples(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString Quantidade(const Decimal& v) {
    QString t = v.ParaTexto();
    if (t.contains('.')) {
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
    }
    return t.replace('.', ',');
}
// A centred title as wide as the roll: the same width as the lines, so an
// empty COLUNAS (42) keeps the titles instead of cutting them to nothing.
QString Titulo(const QString& texto, int largura) { return CentralizarEntreAsteriscos(texto, largura).left(largura); }
}  // namespace

QStringList Texto(TDados& d, int venda, bool comEndereco) {
    TConsulta t(d.Conexao, QStringLiteral("select first 1 COLUNAS from VENDAS_TERMINAIS where NOME = :N"));
    t.Param(QStringLiteral("N")).ComoTexto(d.nometerminal);
    t.Abrir();
    const int cols = ColunasDaBobina(t.Vazia() ? QString() : t.Campo(0).ComoTexto());
    TConsulta e(d.Conexao, QStringLiteral("select FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE from EMPRESA where "
                                          "CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    TConsulta v(d.Conexao, QStringLiteral(
        "select V.CODIGO, V.DATA_EMISSAO, V.SUBTOTAL, V.DESCONTO, V.TOTAL, V.TROCO, V.OBSERVACOES, VD.NOME VENDEDOR, "
        "P.CODIGO CLIENTE, P.RAZAO, P.CNPJ, P.ENDERECO, P.NUMERO, P.COMPLEMENTO, P.BAIRRO, P.MUNICIPIO, P.UF, P.CEP, "
        "P.FONE1, P.CELULAR1 from VENDAS_MASTER V left join PESSOA P on P.CODIGO = V.ID_CLIENTE left join VENDEDORES VD "
        "on VD.CODIGO = V.FK_VENDEDOR where V.CODIGO = :V"));
    v.Param(QStringLiteral("V")).ComoInteiro(venda);
    v.Abrir();
    if (v.Vazia()) throw Excecao(QStringLiteral("Venda não encontrada!"));
    QStringList l;
    l << QStringLiteral("</ce><n>") + T(e, "FANTASIA") + QStringLiteral("</n>");
    l << T(e, "ENDERECO") + ',' + T(e, "NUMERO");
    l << T(e, "BAIRRO") + QStringLiteral(" - ") + T(e, "CIDADE") + '-' + T(e, "UF");
    l << QStringLiteral("Fone: ") + T(e, "FONE");
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("<n>") + Titulo(QStringLiteral("NOTA No. %1").arg(venda, 4, 10, QLatin1Char('0')), cols) +
             QStringLiteral("</n>");
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("</ae>Cliente...: %1=>").arg(v.Campo("CLIENTE").ComoInteiro(), 4, 10, QLatin1Char('0')) + T(v, "RAZAO");
    if (comEndereco) {
        l << QStringLiteral("CNPJ/CPF..:") + T(v, "CNPJ");
        l << QStringLiteral("Endereco..: ") + T(v, "ENDERECO") + ',' + T(v, "NUMERO");
        l << QStringLiteral("Comp......:") + T(v, "COMPLEMENTO");
        l << QStringLiteral("Bairro....: ") + T(v, "BAIRRO");
        l << QStringLiteral("Cidade....: ") + T(v, "MUNICIPIO") + '-' + T(v, "UF");
        l << QStringLiteral("CEP.......: ") + T(v, "CEP");
    }
    l << QStringLiteral("Telefone..: ") + T(v, "FONE1") + ' ' + T(v, "CELULAR1");
    l << QStringLiteral("Emitido em:") + Data(v.Campo("DATA_EMISSAO").ComoData());
    l << QStringLiteral("Hora......:") + Relogio::Agora().time().toString(QStringLiteral("HH:mm:ss"));
    l << QStringLiteral("Vendedor..:") + T(v, "VENDEDOR");
    l << QStringLiteral("</linha_simples>");
    for (const QString& c : CabecalhoItensCupom(cols, false)) l << QStringLiteral("<c><n>") + c + QStringLiteral("</c></n>");
    l << QStringLiteral("</linha_simples>");
    const auto itens = ListaVendas::AbrirItens(d, venda);
    for (TConsulta& i = *itens; !i.Eof(); i.Proximo()) {
        const QString descricao = T(i, "DESCRICAO_SL");
        QStringList item = LinhaItemCupom(T(i, "ID_PRODUTO"), descricao, cols);
        item << LinhasDoItem(Quantidade(i.Campo("QTD").ComoDecimal()), T(i, "UNIDADE"), cols, i.Campo("PRECO").ComoDecimal(),
                             Decimal(), i.Campo("VALOR_ITEM").ComoDecimal(), false);
        item << LinhaSerieDoItem(TSerieProduto::SerieDoItemVenda(d, i.Campo("CODIGO").ComoInteiro()), cols);
        for (const QString& x : item) l << QStringLiteral("<c>") + x + QStringLiteral("</c>");
    }
    l << QStringLiteral("</linha_simples>");
    if (d.TerminalCaixa) {
        l << QStringLiteral("</ae>SubtTotal..: ") + Milhar(v.Campo("SUBTOTAL").ComoDecimal());
        l << QStringLiteral("Desconto...: ") + Simples(v.Campo("DESCONTO").ComoDecimal());
    }
    l << QStringLiteral("Total......: ") + Milhar(v.Campo("TOTAL").ComoDecimal());
    if (d.TerminalCaixa) {
        l << QStringLiteral("Valor Pago.: ") + Milhar(ValorPagoNoAto(d.Conexao, venda));
        l << QStringLiteral("Troco......: ") + Milhar(v.Campo("TROCO").ComoDecimal());
        l << QStringLiteral("<n>") + Titulo(QStringLiteral("Forma de pagamento"), cols) + QStringLiteral("</n>");
        TConsulta f(d.Conexao, QStringLiteral("select F.DESCRICAO, P.VALOR from VENDAS_FPG P left join FORMA_PAGAMENTO F on "
                                              "F.CODIGO = P.ID_FORMA where P.VENDAS_MASTER = :V and P.VALOR > 0 order by P.CODIGO"));
        f.Param(QStringLiteral("V")).ComoInteiro(venda);
        f.Abrir();
        for (; !f.Eof(); f.Proximo())
            l << T(f, "DESCRICAO").left(20).leftJustified(20, '.') + QStringLiteral(": ") +
                     QLocale(QLocale::English).toString(f.Campo(1).ComoDecimal().ParaDouble(), 'f', 2);
    }
    TConsulta r(d.Conexao, QStringLiteral("select DTVENCIMENTO, VALOR from CRECEBER where FK_VENDA = :V"));
    r.Param(QStringLiteral("V")).ComoInteiro(venda);
    r.Abrir();
    if (!r.Vazia()) {
        l << QStringLiteral("<n>") + Titulo(QStringLiteral("Parcelas"), cols) + QStringLiteral("</n>");
        QString linha;
        int n = 0;
        for (; !r.Eof(); r.Proximo(), ++n) {
            const QString parcela = Data(r.Campo(0).ComoData()) + ' ' + Simples(r.Campo(1).ComoDecimal());
            if (n % 2 == 0) linha = parcela;
            else l << linha + ' ' + parcela, linha.clear();
        }
        if (!linha.isEmpty()) l << linha;
    }
    const QString obs = v.Campo("OBSERVACOES").ComoTexto();
    if (!obs.trimmed().isEmpty()) l << QStringLiteral("</linha_simples>") << obs.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    l << QStringLiteral("</linha_simples>") << QStringLiteral("</ae>Declaro ter recebido a mercadoria, ") << QStringLiteral("Assinatura:")
      << QStringLiteral("</linha_simples>") << QStringLiteral("<ce><n>DOCUMENTO NAO FISCAL</n></ce>")
      << QString::fromUtf8("<ce>**Obrigado Pela Preferência**</ce>") << QStringLiteral("</linha_dupla>")
      << QString::fromUtf8("Relatório emitido em ") + Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
      << QStringLiteral("</corte>");
    return l;
}

QString Gravar(const QStringList& linhas) { return TextoDaBobina::Gravar(QStringLiteral("caixa.txt"), linhas); }
}  // namespace BobinaPedido
