#include "boletos/remessa/ImpressaoRemessa.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

QString CpfCnpjImpresso(const QString& documento) {
    QString t;
    for (QChar c : documento)
        if (c.isLetterOrNumber()) t += c.toUpper();
    const QString mascara = t.size() == 11   ? QStringLiteral("***.***.***-**")
                            : t.size() == 14 ? QStringLiteral("**.***.***/****-**")
                            : t.size() == 15 ? QStringLiteral("***.***.***/****-**")
                                             : QStringLiteral("**************");
    const int lugares = static_cast<int>(mascara.count(QLatin1Char('*')));
    t = t.left(lugares).leftJustified(lugares, QLatin1Char(' '));
    QString r;
    int i = 0;
    for (QChar m : mascara) r += m == QLatin1Char('*') ? t[i++] : m;
    return r;
}

QStringList TImpressaoRemessa::Cabecalho() const {
    return {Empresa, QString::fromUtf8("Remessa Número.: %1").arg(Numero),
            QString::fromUtf8("Data Geração...: ") + Geracao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            QStringLiteral("Arquivo Gerado.: ") + Arquivo, QStringLiteral("Conta Cedente..: ") + ContaCedente};
}

TImpressaoRemessa LerImpressaoRemessa(TDados& d, qint64 id) {
    TConsulta c(d.Conexao, QStringLiteral("SELECT E.RAZAO, R.DATA_GERACAO, R.LOCAL_ARQUIVO, R.IDBANCO, R.AGENCIA, R.CONTA FROM CBR_REMESSA R "
                                          "LEFT JOIN EMPRESA E ON E.CODIGO = R.ID_EMPRESA WHERE R.ID_EMPRESA = :E AND "
                                          "R.ID_CBR_REMESSA = :ID AND COALESCE(R.CANCELADA, 'N') = 'N'"));
    c.Param(QStringLiteral("E")) = d.idEmpresa;
    c.Param(QStringLiteral("ID")) = id;
    c.Abrir();
    if (c.Vazia()) throw Excecao(QString::fromUtf8("A remessa %1 não existe ou foi cancelada.").arg(id));
    TImpressaoRemessa r;
    r.Numero = id;
    r.Empresa = c.Campo(0).ComoTexto().trimmed();
    r.Geracao = c.Campo(1).ComoDataHora();
    r.Arquivo = c.Campo(2).ComoTexto().trimmed();
    r.ContaCedente = QStringLiteral("%1 %2 %3")
                         .arg(c.Campo(3).ComoInteiro(), 3, 10, QLatin1Char('0'))
                         .arg(c.Campo(4).ComoTexto().trimmed().toInt(), 5, 10, QLatin1Char('0'))
                         .arg(c.Campo(5).ComoTexto().trimmed());
    TConsulta t(d.Conexao, QStringLiteral("SELECT ID_CBR_TITULOS, VALOR, DT_VENCIMENTO, CLI_RAZAOSOCIAL, PAGAMENTO_LOJA, ALTERACAO_LOJA, "
                                          "CANCELAMENTO_LOJA, CLI_CNPJCPF FROM CBR_REMESSA_TITULOS WHERE ID_EMPRESA = :E AND "
                                          "ID_CBR_REMESSA = :ID ORDER BY ID_CBR_TITULOS"));
    t.Param(QStringLiteral("E")) = d.idEmpresa;
    t.Param(QStringLiteral("ID")) = id;
    t.Abrir();
    for (; !t.Eof(); t.Proximo()) {
        TTituloImpresso x;
        x.Titulo = t.Campo(0).ComoInt64();
        x.Valor = t.Campo(1).ComoDecimal();
        x.Vencimento = t.Campo(2).ComoData();
        x.Cliente = t.Campo(3).ComoTexto().trimmed().left(22);
        x.PagamentoLoja = t.Campo(4).ComoTexto().trimmed();
        x.AlteracaoLoja = t.Campo(5).ComoTexto().trimmed();
        x.CancelamentoLoja = t.Campo(6).ComoTexto().trimmed();
        x.Documento = CpfCnpjImpresso(t.Campo(7).ComoTexto());
        r.Titulos << x;
    }
    return r;
}
