#include "sales/impressao/PdfDocumentos.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "sales/impressao/FolhaOrcamento.h"
#include "ui/reports/RelatorioFr3.h"

#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

namespace PdfDocumentos {
namespace {
struct TColuna {
    QString Titulo;
    int X;
    bool Direita;
};

struct TPagina {
    QString Empresa, Titulo;
    QStringList Informacoes, Rodape;
    std::vector<TColuna> Colunas;
    std::vector<QStringList> Linhas;
};

void ExigirLayout(const QString& modelo) {
    TRelatorioLayout r;
    if (!CarregarFr3(r, modelo))
        throw Excecao(QStringLiteral("Relatório não encontrado: ") + modelo);
}

QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }

QString Empresa(TDados& d) {
    TConsulta e(d.Conexao, QStringLiteral("select RAZAO, CNPJ, FONE from EMPRESA where CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    if (e.Vazia()) return {};
    return e.Campo(0).ComoTexto().trimmed() + QStringLiteral("   CNPJ ") + e.Campo(1).ComoTexto().trimmed() +
           QStringLiteral("   Fone ") + e.Campo(2).ComoTexto().trimmed();
}

void Desenhar(const TPagina& pg, const QString& arquivo) {
    QFile::remove(arquivo);
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    pdf.setTitle(pg.Titulo);
    QPainter p(&pdf);
    if (!p.isActive()) throw Excecao(QStringLiteral("Não foi possível gravar ") + arquivo);
    const int margem = 60, linha = 30, direita = pdf.width() - margem;
    int y = margem;
    QFont f = p.font();
    const auto fonte = [&](int tamanho, bool negrito) {
        f.setPointSize(tamanho);
        f.setBold(negrito);
        p.setFont(f);
    };
    fonte(8, false);
    p.drawText(margem, y, pg.Empresa);
    y += linha * 2;
    fonte(14, true);
    p.drawText(margem, y, pg.Titulo);
    y += linha * 2;
    fonte(8, false);
    for (const QString& i : pg.Informacoes) p.drawText(margem, y += linha, i);
    y += linha * 2;
    const auto cabecalho = [&] {
        fonte(8, true);
        for (const TColuna& c : pg.Colunas)
            p.drawText(QRect(margem + c.X, y - linha, c.Direita ? 150 : 900, linha), (c.Direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, c.Titulo);
        p.drawLine(margem, y + 4, direita, y + 4);
        y += linha;
        fonte(8, false);
    };
    cabecalho();
    for (const QStringList& l : pg.Linhas) {
        if (y > pdf.height() - margem * 3) {
            pdf.newPage();
            y = margem + linha;
            cabecalho();
        }
        for (size_t i = 0; i < pg.Colunas.size() && int(i) < l.size(); ++i) {
            const TColuna& c = pg.Colunas[i];
            p.drawText(QRect(margem + c.X, y - linha, c.Direita ? 150 : 900, linha), (c.Direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, l[int(i)]);
        }
        y += linha;
    }
    p.drawLine(margem, y, direita, y);
    y += linha;
    fonte(9, true);
    for (const QString& r : pg.Rodape) p.drawText(margem, y += linha, r);
}
}  // namespace

void PdfOrcamento(TDados& d, int orcamento, const QString& arquivo) {
    ExigirLayout(kRelOrcamento);
    const FolhaOrcamento::TFolha folha = FolhaOrcamento::Montar(d, orcamento);
    TPagina pg;
    pg.Empresa = Empresa(d);
    pg.Titulo = folha.Titulo;
    pg.Informacoes = QStringList{folha.Subtitulo} + folha.Informacoes.mid(0, folha.Informacoes.size() - 1);
    pg.Colunas = {{QStringLiteral("Item"), 0, false}, {QStringLiteral("Cód."), 70, false}, {QStringLiteral("Produto"), 170, false},
                  {QStringLiteral("Qtd."), 900, true}, {QStringLiteral("Preço R$"), 1060, true}, {QStringLiteral("Total R$"), 1220, true}};
    auto q = FolhaOrcamento::Itens(d, orcamento);
    for (q->Primeiro(); !q->Eof(); q->Proximo())
        pg.Linhas.push_back({q->Campo("ITEM").ComoTexto(), q->Campo("FK_PRODUTO").ComoTexto(),
                             (q->Campo("DESCRICAO").ComoTexto().trimmed() + ' ' + q->Campo("GRADE").ComoTexto().trimmed()).trimmed(),
                             QLocale(QLocale::Portuguese, QLocale::Brazil).toString(q->Campo("QTD").ComoDecimal().ParaDouble(), 'f', 3),
                             Moeda(q->Campo("PRECO").ComoDecimal()), Moeda(q->Campo("TOTAL").ComoDecimal())});
    pg.Rodape = {folha.Informacoes.last(), QString(), QStringLiteral("De acordo - assinatura do cliente")};
    Desenhar(pg, arquivo);
}

QString VariavelFPG(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(TOTAL, 0) from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    return QStringLiteral(" TOTAL:") + QLocale(QLocale::English).toString(q.Vazia() ? 0.0 : q.Campo(0).ComoDecimal().ParaDouble(), 'f', 2);
}

QString VariavelFFPG(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select F.DESCRICAO, P.VALOR from VENDAS_FPG P left join FORMA_PAGAMENTO F on F.CODIGO = "
                                          "P.ID_FORMA where P.VENDAS_MASTER = :V and P.VALOR > 0 order by P.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    QString texto;
    for (; !q.Eof(); q.Proximo())
        texto += ' ' + q.Campo(0).ComoTexto().trimmed() + ':' +
                 QLocale(QLocale::English).toString(q.Campo(1).ComoDecimal().ParaDouble(), 'f', 2) + ' ';
    const QString parcelas = GetParcelas(d, venda);
    if (!parcelas.trimmed().isEmpty()) texto += QStringLiteral(" Parc:") + parcelas;
    return texto;
}

void PdfPedido(TDados& d, int venda, bool comEndereco, const QString& arquivo) {
    ExigirLayout(comEndereco ? kRelPedidoVendaEntrega : kRelPedidoVenda);
    TConsulta v(d.Conexao, QStringLiteral(
        "select V.DATA_EMISSAO, V.SUBTOTAL, V.DESCONTO, V.TOTAL, P.RAZAO, P.CNPJ, P.ENDERECO, P.NUMERO, P.BAIRRO, P.MUNICIPIO, "
        "P.UF, P.CEP, P.FONE1, P.CELULAR1, VD.NOME VENDEDOR from VENDAS_MASTER V left join PESSOA P on P.CODIGO = "
        "V.ID_CLIENTE left join VENDEDORES VD on VD.CODIGO = V.FK_VENDEDOR where V.CODIGO = :V"));
    v.Param(QStringLiteral("V")).ComoInteiro(venda);
    v.Abrir();
    if (v.Vazia()) throw Excecao(QStringLiteral("Venda não encontrada!"));
    const auto t = [&](const char* c) { return v.Campo(QLatin1String(c)).ComoTexto().trimmed(); };
    TPagina pg;
    pg.Empresa = Empresa(d);
    pg.Titulo = QStringLiteral("Pedido de Venda Nº %1").arg(venda, 4, 10, QLatin1Char('0'));
    pg.Informacoes << QStringLiteral("Cliente: ") + t("RAZAO") + QStringLiteral("   |   Emissão: ") +
                          v.Campo("DATA_EMISSAO").ComoData().toString(QStringLiteral("dd/MM/yyyy"));
    if (comEndereco) {
        pg.Informacoes << QStringLiteral("CPF/CNPJ: ") + t("CNPJ");
        pg.Informacoes << QStringLiteral("Entrega: ") + t("ENDERECO") + QStringLiteral(", ") + t("NUMERO") + QStringLiteral(" - ") +
                              t("BAIRRO") + QStringLiteral(" - ") + t("MUNICIPIO") + '/' + t("UF") + QStringLiteral("   CEP ") + t("CEP");
        pg.Informacoes << QStringLiteral("Telefone: ") + t("FONE1") + ' ' + t("CELULAR1");
    }
    pg.Informacoes << QStringLiteral("Vendedor: ") + t("VENDEDOR");
    pg.Colunas = {{QStringLiteral("Item"), 0, false}, {QStringLiteral("Cód."), 70, false}, {QStringLiteral("Produto"), 170, false},
                  {QStringLiteral("Qtd."), 900, true}, {QStringLiteral("Preço R$"), 1060, true}, {QStringLiteral("Total R$"), 1220, true}};
    TConsulta i(d.Conexao, QStringLiteral("select I.ITEM, I.ID_PRODUTO, P.DESCRICAO, I.QTD, I.PRECO, I.TOTAL from VENDAS_DETALHE I "
                                          "left join PRODUTO P on P.CODIGO = I.ID_PRODUTO where I.FKVENDA = :V order by I.ITEM"));
    i.Param(QStringLiteral("V")).ComoInteiro(venda);
    i.Abrir();
    for (; !i.Eof(); i.Proximo())
        pg.Linhas.push_back({i.Campo(0).ComoTexto(), i.Campo(1).ComoTexto(), i.Campo(2).ComoTexto().trimmed(),
                             QLocale(QLocale::Portuguese, QLocale::Brazil).toString(i.Campo(3).ComoDecimal().ParaDouble(), 'f', 3),
                             Moeda(i.Campo(4).ComoDecimal()), Moeda(i.Campo(5).ComoDecimal())});
    pg.Rodape = {QStringLiteral("Subtotal: R$ ") + Moeda(v.Campo("SUBTOTAL").ComoDecimal()) + QStringLiteral("   |   Desconto: R$ ") +
                     Moeda(v.Campo("DESCONTO").ComoDecimal()),
                 VariavelFPG(d, venda), VariavelFFPG(d, venda)};
    Desenhar(pg, arquivo);
}
namespace {
TContato Contato(TDados& d, const QString& sql, int codigo) {
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    TContato c;
    if (q.Vazia()) return c;
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    c.Fantasia = t(0);
    c.RazaoEmpresa = t(1);
    c.EmailEmpresa = t(2).toLower();
    c.Cliente = t(3);
    c.EmailCliente = t(4).toLower();
    c.Fone = t(5).isEmpty() ? t(6) : t(5);
    return c;
}
}  // namespace

TContato ContatoDoOrcamento(TDados& d, int orcamento) {
    return Contato(d, QStringLiteral("select E.FANTASIA, E.RAZAO, E.EMAIL, O.CLIENTE, P.EMAIL1, coalesce(nullif(trim(O.CELULAR), ''), "
                                     "P.CELULAR1), coalesce(nullif(trim(O.TELEFONE), ''), P.FONE1) from ORCAMENTO O left join "
                                     "PESSOA P on P.CODIGO = O.FK_CLIENTE left join EMPRESA E on E.CODIGO = :E where O.CODIGO = :C"),
                   orcamento);
}

TContato ContatoDoPedido(TDados& d, int venda) {
    return Contato(d, QStringLiteral("select E.FANTASIA, E.RAZAO, E.EMAIL, P.RAZAO, P.EMAIL1, P.CELULAR1, P.FONE1 from "
                                     "VENDAS_MASTER V left join PESSOA P on P.CODIGO = V.ID_CLIENTE left join EMPRESA E on "
                                     "E.CODIGO = :E where V.CODIGO = :C"),
                   venda);
}
}  // namespace PdfDocumentos
