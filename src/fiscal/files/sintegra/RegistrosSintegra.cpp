#include "fiscal/files/sintegra/RegistrosSintegra.h"

#include "fiscal/files/RegrasSped.h"

namespace {
QString Documento(qint64 numero)
{
    return QStringLiteral("NF %1").arg(numero);
}

// Register 50, 53 and 54 keep the last 6 characters of the number.
qint64 Ultimos6(qint64 numero)
{
    return QString::number(numero).right(6).toLongLong();
}
}

namespace RegistrosSintegra {
QString IeDoArquivo(const QString& ie)
{
    if (ie.trimmed().compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0 || ie.trimmed().isEmpty())
        return QStringLiteral("ISENTO");
    return RegrasSped::Digitos(ie);
}

TLinhaSintegra Registro10(const TEmpresaSintegra& e, const TCabecalhoSintegra& c)
{
    TLinhaSintegra l(QStringLiteral("10"));
    l.Digitos(e.Cnpj, 14, QStringLiteral("CNPJ"))
        .X(IeDoArquivo(e.Ie), 14)
        .X(e.Razao, 35)
        .X(e.Cidade, 30)
        .X(e.Uf, 2)
        .Digitos(RegrasSped::Digitos(e.Fone).left(10), 10, QStringLiteral("Telefone"))
        .Data(c.Inicio)
        .Data(c.Fim)
        .X(QString::number(c.Convenio), 1)
        .X(QString::number(c.Natureza), 1)
        .X(c.Finalidade.left(1), 1);
    return l;
}

TLinhaSintegra Registro11(const TEmpresaSintegra& e)
{
    TLinhaSintegra l(QStringLiteral("11"));
    l.X(e.Endereco, 34)
        .Digitos(e.Numero, 5, QStringLiteral("Número"))
        .X(e.Complemento, 22)
        .X(e.Bairro, 15)
        .Digitos(e.Cep, 8, QStringLiteral("CEP"))
        .X(e.Responsavel, 28)
        .Digitos(e.Fone, 12, QStringLiteral("Telefone"));
    return l;
}

TLinhaSintegra Registro50(const TDocumentoSintegra& d)
{
    TLinhaSintegra l(QStringLiteral("50"), Documento(d.Numero));
    l.Digitos(d.Cnpj, 14, QStringLiteral("CNPJ"))
        .X(IeDoArquivo(d.Ie), 14)
        .Data(d.Data)
        .X(d.Uf, 2)
        .N(d.Modelo, 2, QStringLiteral("Modelo"))
        .X(d.Serie, 3)
        .N(Ultimos6(d.Numero), 6, QStringLiteral("Número"))
        .X(d.Cfop, 4)
        .X(d.Emitente, 1)
        .N(d.Total, 13, 2, QStringLiteral("Valor total"))
        .N(d.BaseIcms, 13, 2, QStringLiteral("Base de cálculo do ICMS"))
        .N(d.Icms, 13, 2, QStringLiteral("Valor do ICMS"))
        .N(d.Isenta, 13, 2, QStringLiteral("Isenta ou não tributada"))
        .N(d.Outras, 13, 2, QStringLiteral("Outras"))
        .N(d.Aliquota, 4, 2, QStringLiteral("Alíquota"))
        .X(d.Situacao, 1);
    return l;
}

TLinhaSintegra Registro53(const TDocumentoSintegra& d, const Decimal& base, const Decimal& valor)
{
    TLinhaSintegra l(QStringLiteral("53"), Documento(d.Numero));
    l.Digitos(d.Cnpj, 14, QStringLiteral("CNPJ"))
        .X(IeDoArquivo(d.Ie), 14)
        .Data(d.Data)
        .X(d.Uf, 2)
        .N(d.Modelo, 2, QStringLiteral("Modelo"))
        .X(d.Serie.trimmed(), 3)
        .N(Ultimos6(d.Numero), 6, QStringLiteral("Número"))
        .X(d.Cfop, 4)
        .X(d.Emitente, 1)
        .N(base, 13, 2, QStringLiteral("Base de cálculo do ICMS ST"))
        .N(valor, 13, 2, QStringLiteral("ICMS retido"))
        .N(Decimal(0, 2), 13, 2, QStringLiteral("Despesas acessórias"))
        .X(d.Situacao, 1)
        .X(QString(), 1)
        .Brancos(29);
    return l;
}

TLinhaSintegra Registro54(const TItemSintegra& i)
{
    TLinhaSintegra l(QStringLiteral("54"), Documento(i.Numero));
    l.Digitos(i.Cnpj, 14, QStringLiteral("CNPJ"))
        .N(i.Modelo, 2, QStringLiteral("Modelo"))
        .X(i.Serie, 3)
        .N(Ultimos6(i.Numero), 6, QStringLiteral("Número"))
        .X(i.Cfop, 4)
        .X(i.Cst, 3)
        .N(i.Item, 3, QStringLiteral("Número do item"))
        .X(i.Item > 990 ? QString() : i.Produto, 14)
        .N(i.Quantidade, 11, 3, QStringLiteral("Quantidade"))
        .N(i.Valor, 12, 2, QStringLiteral("Valor do produto"))
        .N(i.Desconto, 12, 2, QStringLiteral("Desconto"))
        .N(i.BaseIcms, 12, 2, QStringLiteral("Base de cálculo do ICMS"))
        .N(i.BaseSt, 12, 2, QStringLiteral("Base de cálculo do ICMS ST"))
        .N(i.Ipi, 12, 2, QStringLiteral("Valor do IPI"))
        .N(i.Aliquota, 4, 2, QStringLiteral("Alíquota"));
    return l;
}

TLinhaSintegra Registro61(const TResumoDiarioSintegra& r)
{
    TLinhaSintegra l(QStringLiteral("61"), QStringLiteral("%1 a %2").arg(r.Primeiro).arg(r.Ultimo));
    l.Brancos(28)
        .Data(r.Data)
        .N(r.Modelo, 2, QStringLiteral("Modelo"))
        .X(QStringLiteral("D"), 3)
        .X(r.Serie.left(2), 2)
        .N(r.Primeiro, 6, QStringLiteral("Número inicial"))
        .N(r.Ultimo, 6, QStringLiteral("Número final"))
        .N(r.Total, 13, 2, QStringLiteral("Valor total"))
        .N(r.BaseIcms, 13, 2, QStringLiteral("Base de cálculo do ICMS"))
        .N(r.Icms, 12, 2, QStringLiteral("Valor do ICMS"))
        .N(Decimal(0, 2), 13, 2, QStringLiteral("Isenta"))
        .N(Decimal(0, 2), 13, 2, QStringLiteral("Outras"))
        .N(r.Aliquota, 4, 2, QStringLiteral("Alíquota"))
        .Brancos(1);
    return l;
}

TLinhaSintegra Registro61R(const TResumoProdutoSintegra& r)
{
    TLinhaSintegra l(QStringLiteral("61R"), QStringLiteral("produto %1").arg(r.Produto));
    l.X(r.Mes.toString(QStringLiteral("MMyyyy")), 6)
        .X(r.Produto, 14)
        .N(r.Quantidade, 13, 3, QStringLiteral("Quantidade"))
        .N(r.Valor, 16, 2, QStringLiteral("Valor"))
        .N(r.BaseIcms, 16, 2, QStringLiteral("Base de cálculo do ICMS"))
        .N(r.Aliquota, 4, 2, QStringLiteral("Alíquota"))
        .Brancos(54);
    return l;
}

TLinhaSintegra Registro74(const TInventarioSintegra& r)
{
    TLinhaSintegra l(QStringLiteral("74"), QStringLiteral("produto %1").arg(r.Produto));
    l.Data(r.Data)
        .X(r.Produto, 14)
        .N(r.Quantidade, 13, 3, QStringLiteral("Quantidade"))
        .N(r.Valor, 13, 2, QStringLiteral("Valor"))
        .X(QStringLiteral("1"), 1)
        .N(0, 14, QStringLiteral("CNPJ do possuidor"))
        .X(QString(), 14)
        .X(r.Uf, 2)
        .Brancos(45);
    return l;
}

TLinhaSintegra Registro75(const TProdutoSintegra& p)
{
    TLinhaSintegra l(QStringLiteral("75"), QStringLiteral("produto %1").arg(p.Produto));
    l.Data(p.Inicio)
        .Data(p.Fim)
        .X(p.Produto, 14)
        .X(p.Ncm, 8)
        .X(p.Descricao, 53)
        .X(p.Unidade, 6)
        .N(0, 5, QStringLiteral("Alíquota do IPI"))
        .N(0, 4, QStringLiteral("Alíquota do ICMS"))
        .N(0, 5, QStringLiteral("Redução da base"))
        .N(0, 13, QStringLiteral("Base de cálculo do ICMS ST"));
    return l;
}

void AplicarRegraDoRegistro50(TDocumentoSintegra& d, const Decimal& valorSt)
{
    const Decimal zero(0, 2);
    if (d.Cfop.mid(1, 3) == QLatin1String("102")) {
        if (d.Aliquota > zero) {
            d.Isenta = zero;
            d.Outras = valorSt;
        } else {
            d.BaseIcms = d.Icms = zero;
            d.Isenta = d.Total;
            d.Outras = zero;
            d.Aliquota = zero;
        }
        return;
    }
    d.BaseIcms = d.Icms = d.Isenta = zero;
    d.Outras = d.Total;
    d.Aliquota = zero;
}
}
