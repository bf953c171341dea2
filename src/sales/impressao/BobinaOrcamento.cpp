#include "sales/impressao/BobinaOrcamento.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "sales/impressao/TextoDaBobina.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace BobinaOrcamento {
namespace {
QString T(TConsulta& q, const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto().trimmed(); }

// "###,##0.00" and "0.00": a decimal point, thousands by comma as the printer's layout has them.
QString Milhar(const Decimal& v) { return QLocale(QLocale::English).toString(v.ParaDouble(), 'f', 2); }
QString Simples(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }

QString Quantidade(const Decimal& v) {
    QString t = v.ParaTexto();
    if (t.contains('.')) {
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
    }
    return t.replace('.', ',');
}
}  // namespace

QStringList Texto(TDados& d, int orcamento) {
    TConsulta e(d.Conexao, QStringLiteral("select FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE from EMPRESA where "
                                          "CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    TConsulta o(d.Conexao, QStringLiteral("select O.CODIGO, O.CLIENTE, O.ENDERECO, O.NUMERO, O.BAIRRO, O.TELEFONE, O.DATA, "
                                          "O.SUBTOTAL, O.DESCONTO, O.TOTAL, O.OBS, V.NOME VENDEDOR from ORCAMENTO O left join "
                                          "VENDEDORES V on V.CODIGO = O.FKVENDEDOR where O.CODIGO = :O"));
    o.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    o.Abrir();
    if (o.Vazia()) throw Excecao(QStringLiteral("Orçamento não encontrado!"));
    QStringList l;
    l << QStringLiteral("<N>") + T(e, "FANTASIA").left(44) + QStringLiteral("</n>");
    l << T(e, "ENDERECO") + ',' + T(e, "NUMERO");
    l << T(e, "BAIRRO") + QStringLiteral(" - ") + T(e, "CIDADE") + '-' + T(e, "UF");
    l << QStringLiteral("Fone: ") + T(e, "FONE");
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("<N><ce>*** ORÇAMENTO No. %1 ***</CE></n>").arg(orcamento, 4, 10, QLatin1Char('0'));
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("Cliente...: ") + T(o, "CLIENTE").left(33);
    l << QStringLiteral("Endereco..: ") + (T(o, "ENDERECO").left(30) + ',' + T(o, "NUMERO")).left(33);
    l << QStringLiteral("Bairro....: ") + T(o, "BAIRRO").left(33);
    l << QStringLiteral("Telefone..: ") + T(o, "TELEFONE").left(33);
    l << QStringLiteral("Data:") + o.Campo("DATA").ComoData().toString(QStringLiteral("dd/MM/yyyy")).left(33) +
             QStringLiteral(" Hora:") + Relogio::Agora().time().toString(QStringLiteral("HH:mm:ss"));
    l << QStringLiteral("Vendedor:") + T(o, "VENDEDOR");
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("<C>COD PRODUTO                       QTD    VALOR     TOTAL</C>");
    l << QStringLiteral("</linha_simples>");
    TConsulta i(d.Conexao, QStringLiteral("select I.FK_PRODUTO, coalesce(P.DESCRICAO, I.DESCRICAO) PRODUTO, G.DESCRICAO GRADE, "
                                          "I.QTD, I.PRECO, I.TOTAL from ORCAMENTO_ITEM I left join PRODUTO P on P.CODIGO = "
                                          "I.FK_PRODUTO left join PRODUTO_GRADE G on G.CODIGO = I.FK_GRADE where "
                                          "I.FK_ORCAMENTO = :O order by I.ITEM"));
    i.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    i.Abrir();
    for (; !i.Eof(); i.Proximo()) {
        QString descricao = T(i, "PRODUTO").left(22);
        if (!T(i, "GRADE").isEmpty()) descricao += ' ' + T(i, "GRADE").left(8);
        l << QStringLiteral("<C> ") + Alinha(T(i, "FK_PRODUTO"), 4, false) + ' ' + Alinha(descricao, 22, false) + ' ' +
                 Alinha(Quantidade(i.Campo("QTD").ComoDecimal()), 6, true) + ' ' +
                 Alinha(Simples(i.Campo("PRECO").ComoDecimal()), 8, true) + ' ' +
                 Alinha(Simples(i.Campo("TOTAL").ComoDecimal()), 9, true) + QStringLiteral(" </C>");
    }
    l << QStringLiteral("</linha_simples>");
    l << ' ' + Alinha(QStringLiteral("SUBTOTAL.: "), 12, false) + Alinha(Milhar(o.Campo("SUBTOTAL").ComoDecimal()), 10, true);
    l << ' ' + Alinha(QStringLiteral("DESCONTO.: "), 12, false) + Alinha(Simples(o.Campo("DESCONTO").ComoDecimal()), 10, true);
    l << ' ' + Alinha(QStringLiteral("TOTAL....: "), 12, false) + Alinha(Milhar(o.Campo("TOTAL").ComoDecimal()), 10, true);
    l << QString(29, ' ') << QString(29, ' ');
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("<ce><<Obrigado Pela Preferencia>></CE>");
    l << QStringLiteral("</linha_simples>");
    const QString obs = o.Campo("OBS").ComoTexto();
    l << obs.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    l << QStringLiteral("</linha_dupla>");
    l << QStringLiteral("Relatório emitido em ") + Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    l << QStringLiteral("</corte>");
    return l;
}

QString Gravar(const QStringList& linhas) { return TextoDaBobina::Gravar(QStringLiteral("orcamento.txt"), linhas); }
}  // namespace BobinaOrcamento
