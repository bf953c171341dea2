#include "sales/impressao/FolhaOrcamento.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "sales/orcamento/Orcamento.h"

#include <QLocale>
#include <QRegularExpression>

namespace FolhaOrcamento {
namespace {
QString T(TConsulta& q, const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto().trimmed(); }
QString Rotulado(const QString& rotulo, const QString& valor) { return valor.trimmed().isEmpty() ? QString() : rotulo + valor.trimmed(); }
QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }
}  // namespace

QString AcrescentarParte(const QString& texto, const QString& parte, const QString& separador) {
    const QString p = parte.trimmed();
    if (p.isEmpty()) return texto;
    return texto.isEmpty() ? p : texto + separador + p;
}

TFolha Montar(TDados& d, int orcamento) {
    TConsulta o(d.Conexao, QStringLiteral(
        "select O.*, V.NOME VENDEDOR, P.IE, P.EMAIL1, (select FONE from EMPRESA where CODIGO = O.FKEMPRESA) FONE_EMPRESA "
        "from ORCAMENTO O left join VENDEDORES V on V.CODIGO = O.FKVENDEDOR left join PESSOA P on P.CODIGO = O.FK_CLIENTE "
        "where O.CODIGO = :O"));
    o.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    o.Abrir();
    if (o.Vazia()) throw Excecao(QStringLiteral("Orçamento não encontrado!"));
    TFolha f;
    const QDate data = o.Campo("DATA").ComoData();
    f.Titulo = QStringLiteral("Orçamento Nº %1").arg(orcamento, 4, 10, QLatin1Char('0'));
    f.Subtitulo = QStringLiteral("Cliente: ") + T(o, "CLIENTE") + QStringLiteral("   |   Emissão: ") +
                  data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   |   Situação: ") +
                  Orcamento::NomeDaSituacao(T(o, "SITUACAO"));
    f.Fone = Rotulado(QStringLiteral("Fone: "), T(o, "FONE_EMPRESA"));
    const QString sep = QStringLiteral("   |   ");
    QString docs = AcrescentarParte({}, Rotulado(QStringLiteral("CPF/CNPJ: "), T(o, "CNPJ")), sep);
    docs = AcrescentarParte(docs, Rotulado(QStringLiteral("IE: "), T(o, "IE")), sep);
    QString end = AcrescentarParte({}, T(o, "ENDERECO"), {});
    end = AcrescentarParte(end, T(o, "NUMERO"), QStringLiteral(", "));
    end = AcrescentarParte(end, T(o, "BAIRRO"), QStringLiteral(" - "));
    end = AcrescentarParte(end, T(o, "CIDADE"), QStringLiteral(" - "));
    end = AcrescentarParte(end, T(o, "UF"), QStringLiteral("/"));
    end = AcrescentarParte(end, T(o, "CEP"), QStringLiteral("   CEP "));
    QString contato = AcrescentarParte({}, Rotulado(QStringLiteral("Telefone: "), T(o, "TELEFONE")), sep);
    contato = AcrescentarParte(contato, Rotulado(QStringLiteral("Celular: "), T(o, "CELULAR")), sep);
    contato = AcrescentarParte(contato, Rotulado(QStringLiteral("E-mail: "), T(o, "EMAIL1")), sep);
    const int validade = o.Campo("VALIDADE").ComoInteiro();
    QString obs = o.Campo("OBS").ComoTexto();
    obs = obs.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral(" ")).trimmed();
    f.Subtotal = o.Campo("SUBTOTAL").ComoDecimal();
    f.Desconto = o.Campo("DESCONTO").ComoDecimal();
    f.Total = o.Campo("TOTAL").ComoDecimal();
    for (const QString& linha :
         {docs, Rotulado(QStringLiteral("Endereço: "), end), contato, Rotulado(QStringLiteral("Vendedor: "), T(o, "VENDEDOR")),
          Rotulado(QStringLiteral("Forma de pagamento: "), T(o, "FORMA_PAGAMENTO")),
          validade > 0 ? QStringLiteral("Validade da proposta: %1 dia(s), até %2")
                             .arg(validade)
                             .arg(data.addDays(validade).toString(QStringLiteral("dd/MM/yyyy")))
                       : QString(),
          Rotulado(QStringLiteral("Observação: "), obs)})
        if (!linha.isEmpty()) f.Informacoes << linha;
    f.Informacoes << QStringLiteral("Subtotal: R$ ") + Moeda(f.Subtotal) + QStringLiteral("   |   Desconto: R$ ") +
                         Moeda(f.Desconto) + QStringLiteral("   |   TOTAL DO ORÇAMENTO: R$ ") + Moeda(f.Total);
    return f;
}

std::unique_ptr<TConsulta> Itens(TDados& d, int orcamento) {
    auto q = std::make_unique<TConsulta>(d.Conexao, QStringLiteral(
        "select I.ITEM, I.FK_PRODUTO, coalesce(P.DESCRICAO, I.DESCRICAO) DESCRICAO, G.DESCRICAO GRADE, P.UNIDADE, I.QTD, "
        "I.PRECO, I.TOTAL from ORCAMENTO_ITEM I left join PRODUTO P on P.CODIGO = I.FK_PRODUTO left join PRODUTO_GRADE G "
        "on G.CODIGO = I.FK_GRADE where I.FK_ORCAMENTO = :O order by I.ITEM"));
    q->Param(QStringLiteral("O")).ComoInteiro(orcamento);
    q->Abrir();
    return q;
}
}  // namespace FolhaOrcamento
