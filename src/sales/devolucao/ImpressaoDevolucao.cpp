#include "sales/devolucao/ImpressaoDevolucao.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/PassosDevolucao.h"
#include "ui/reports/RelatorioFr3.h"
#include "ui/reports/RelatorioHtml.h"

using namespace PassosDevolucao;
using ListaDevolucoes::TTipo;

namespace ImpressaoDevolucao {
namespace {
// The return's own row, as the list shows it, with the names of its people.
struct TCabecalho {
    int Codigo = 0, Origem = 0;
    QDate Data;
    QString Situacao, Pessoa, Vendedor, Tipo, Obs;
    Decimal Total;
};

struct TEmpresa {
    QString Fantasia, Razao, Endereco, Numero, Bairro, Cidade, Uf, Fone, Email;
};

TCabecalho LerCabecalho(TDados& d, TTipo tipo, int codigo) {
    TConsulta q(d.Conexao,
                tipo == TTipo::Venda
                    ? QStringLiteral("select M.CODIGO, M.FK_VENDA, M.DATA, M.SITUACAO, P.RAZAO, V.NOME, M.TIPO_DEVOLUCAO, M.OBS, M.TOTAL "
                                     "from DEVOLUCAO_MASTER M left join PESSOA P on P.CODIGO = M.FK_CLIENTE left join VENDEDORES V "
                                     "on V.CODIGO = M.FK_VENDEDOR where M.CODIGO = :C and M.FKEMPRESA = :E")
                    : QStringLiteral("select M.CODIGO, M.NUMERO_COMPRA, M.DATA, M.SITUACAO, P.RAZAO, cast(null as varchar(1)), "
                                     "cast(null as varchar(1)), M.OBSERVACAO, M.TOTAL from DEVOLUCA_COMPRA_M M left join PESSOA P "
                                     "on P.CODIGO = M.FK_FORNECEDOR where M.CODIGO = :C and M.FK_EMPRESA = :E"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("Devolução nº %1 não encontrada nesta empresa.").arg(codigo));
    TCabecalho c;
    c.Codigo = Int(q.Campo(0));
    c.Origem = Int(q.Campo(1));
    c.Data = q.Campo(2).EhNulo() ? QDate() : q.Campo(2).ComoData();
    c.Situacao = Txt(q.Campo(3));
    c.Pessoa = Txt(q.Campo(4));
    c.Vendedor = Txt(q.Campo(5));
    c.Tipo = Txt(q.Campo(6));
    c.Obs = Txt(q.Campo(7));
    c.Total = Dec(q.Campo(8));
    return c;
}

TEmpresa LerEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select FANTASIA, RAZAO, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE, EMAIL from EMPRESA "
                                          "where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    TEmpresa e;
    if (q.Vazia()) return e;
    e = {Txt(q.Campo(0)), Txt(q.Campo(1)), Txt(q.Campo(2)), Txt(q.Campo(3)), Txt(q.Campo(4)),
         Txt(q.Campo(5)), Txt(q.Campo(6)), Txt(q.Campo(7)), Txt(q.Campo(8))};
    return e;
}

QString Juntar(const QStringList& partes, const QString& separador) {
    QStringList r;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty()) r << p.trimmed();
    return r.join(separador);
}

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The lines in the order they were stored: product code, description, unit,
// price, quantity and total.
QString SqlDasLinhas(TTipo tipo) {
    return tipo == TTipo::Venda
               ? QStringLiteral("select D.FK_PRODUTO as CODIGO, P.DESCRICAO, P.UNIDADE, D.PRECO, D.QTD, D.TOTAL from DEVOLUCAO_DETALHE D "
                                "left join PRODUTO P on P.CODIGO = D.FK_PRODUTO where D.FK_DEVOLUCAO = :D order by D.CODIGO")
               : QStringLiteral("select D.ID_PRODUTO as CODIGO, P.DESCRICAO, P.UNIDADE, D.PRECO, D.QTD_DEVOLVIDA as QTD, D.TOTAL from "
                                "DEVOLUCAO_COMPRA_D D left join PRODUTO P on P.CODIGO = D.ID_PRODUTO where "
                                "D.FK_DEVOLUCAO_COMPRA_M = :D order by D.CODIGO");
}
}  // namespace

QString Modelo(TTipo tipo, bool bobina) {
    if (tipo == TTipo::Compra) return kRelDevolucaoCompra;
    return bobina ? kRelDevolucao80mm : kRelDevolucao;
}

std::unique_ptr<TRelatorioHtml> Montar(TDados& d, TTipo tipo, int codigo, bool bobina) {
    const QString modelo = Modelo(tipo, bobina);
    TRelatorioLayout layout;
    if (!CarregarFr3(layout, modelo)) throw Excecao(QString::fromUtf8("Relatório não encontrado: ") + modelo);
    const TCabecalho c = LerCabecalho(d, tipo, codigo);
    const QString recusa = ListaDevolucoes::RecusaDaImpressao(c.Situacao);
    if (!recusa.isEmpty()) throw Excecao(recusa);
    const TEmpresa e = LerEmpresa(d);
    const bool venda = tipo == TTipo::Venda;
    auto r = std::make_unique<TRelatorioHtml>(QString::fromUtf8("Devolução de Mercadoria nº ") + QString::number(c.Codigo),
                                              Juntar({e.Fantasia, e.Razao}, QStringLiteral(" - ")));
    r->Bobina = bobina && venda;
    r->ComLogo = true;
    r->ContatoEmpresa = Juntar({e.Fone.isEmpty() ? QString() : QStringLiteral("FONE: ") + e.Fone,
                                e.Email.isEmpty() ? QString() : QStringLiteral("EMAIL: ") + e.Email},
                               QStringLiteral("  "));
    r->AddInfo(QStringLiteral("END: ") + Juntar({e.Endereco, e.Numero, e.Bairro}, QStringLiteral(", ")) + QStringLiteral("  ") +
               Juntar({e.Cidade, e.Uf}, QStringLiteral(" - ")));
    r->AddInfo(QStringLiteral("DATA: ") + Data(c.Data));
    if (venda) {
        r->AddInfo(QStringLiteral("CLIENTE: ") + c.Pessoa);
        r->AddInfo(QStringLiteral("VENDEDOR: ") + c.Vendedor);
        r->AddInfo(QString::fromUtf8("VENDA nº: ") + (c.Origem > 0 ? QString::number(c.Origem) : QString()));
        r->AddInfo(QStringLiteral("TIPO: ") + c.Tipo);
    } else {
        r->AddInfo(QStringLiteral("FORNECEDOR: ") + c.Pessoa);
        r->AddInfo(QString::fromUtf8("COMPRA nº: ") + (c.Origem > 0 ? QString::number(c.Origem) : QString()));
    }
    r->AddColuna(QStringLiteral("ITEM"), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    r->AddColuna(QStringLiteral("PRODUTO"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
    r->AddColuna(QString::fromUtf8("PREÇO"), QStringLiteral("PRECO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
    r->AddColuna(QStringLiteral("QUANTIDADE"), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
    r->AddColuna(QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
    r->AddColuna(QStringLiteral("UND"), QStringLiteral("UNIDADE"), TAlinRel::raCentro, QString(), false);
    TConsulta linhas(d.Conexao, SqlDasLinhas(tipo));
    linhas.Param(QStringLiteral("D")).ComoInteiro(c.Codigo);
    linhas.Abrir();
    r->CarregarDataset(linhas);
    r->AddResumo(QStringLiteral("Total>>>"), c.Total, true);
    // After the lines, the observations and the statement the signature closes.
    r->NovaSecao(QString());
    const QStringList finais = {QString::fromUtf8("Observações: ") + c.Obs,
                                QString::fromUtf8("Estamos através desta devolvendo as mercadorias acima mencionadas."),
                                Juntar({Juntar({e.Cidade, e.Uf}, QStringLiteral(" - ")), Data(Relogio::Agora().date())},
                                       QStringLiteral(", "))};
    r->AddColuna(QString(), QStringLiteral("TEXTO"), TAlinRel::raEsquerda, QString(), false);
    int linha = 0;
    TLeituraRelatorio leitura;
    leitura.campos = {QStringLiteral("TEXTO")};
    leitura.primeiro = [&] { linha = 0; };
    leitura.eof = [&] { return linha >= finais.size(); };
    leitura.proximo = [&] { ++linha; };
    leitura.campo = [&](const QString& nome) { return TCampo(nome, finais.at(linha)); };
    r->CarregarLeitura(leitura);
    r->RotuloAssinatura = QStringLiteral("ASSINATURA");
    return r;
}
}  // namespace ImpressaoDevolucao
