/*
 * Lists, edits and saves receipts in the RECIBO table and lays one out as text for the receipt
 * printer. An edit starts from NovoRecibo or LerRecibo and ends in GravarRecibo, which tells an
 * insert from an update by whether Codigo is positive. For printing, GravarReciboBobina takes its
 * lines from LinhasDoReciboBobina, which reads the stored row, so edits must be saved before they
 * show on paper. Nothing is kept in memory between calls: the database and the one text file hold
 * the state.
 */
#include "registers/Recibos.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/ValorPorExtenso.h"

#include <QDir>
#include <QSaveFile>

namespace {
const QString kFalta = QStringLiteral("Falta preencher");
}

// One query brings the receipt and its company together. The LEFT JOIN keeps a receipt whose
// company row is missing, so an empty result means that the receipt itself does not exist.
QStringList LinhasDoReciboBobina(TDados& d, int recibo, const QDate& hoje) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT r.CODIGO, r.NOMINAL, r.REFERENTE1, r.REFERENTE2, r.VALOR, e.FANTASIA, "
                                          "e.ENDERECO, e.NUMERO, e.BAIRRO, e.CIDADE, e.UF, e.FONE FROM RECIBO r "
                                          "LEFT JOIN EMPRESA e ON e.CODIGO = r.FKEMPRESA WHERE r.CODIGO = :R"));
    q.Param(QStringLiteral("R")) = recibo;
    q.Abrir();
    if (q.Vazia()) return {};
    const auto t = [&q](const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto(); };
    const Decimal valor = q.Campo(QStringLiteral("VALOR")).ComoDecimal();
    const QString cidade = t("CIDADE").trimmed(), uf = t("UF").trimmed();
    // The order of this list is the order on paper, and the blank strings are the spacing between
    // blocks. Tags open and close within one line, so a line can be moved or removed whole. The
    // number is padded to at least four digits: 7 prints as 0007, while 12345 stays as it is.
    return {QStringLiteral("<N>") + t("FANTASIA").left(44) + QStringLiteral("</n>"),
            t("ENDERECO") + QLatin1Char(',') + t("NUMERO"),
            t("BAIRRO").trimmed() + QStringLiteral(" - ") + cidade + QLatin1Char('-') + uf,
            QStringLiteral("Fone: ") + t("FONE"),
            QStringLiteral("</linha_simples>"),
            QStringLiteral("<N><ce>*** RECIBO No. %1 ***</CE></n>").arg(q.Campo(QStringLiteral("CODIGO")).ComoInteiro(), 4, 10,
                                                                        QLatin1Char('0')),
            QString(),
            QStringLiteral("<N><ad>VALOR R$") + MoedaComMilhar(valor) + QStringLiteral(" ***</AD></n>"),
            QString(),
            QStringLiteral("Recebi de ") + t("NOMINAL"),
            QStringLiteral("A quantia de ") + ValorPorExtenso(valor).toUpper(),
            QStringLiteral("Referente a ") + t("REFERENTE1") + t("REFERENTE2"),
            QString(),
            cidade + QLatin1Char('-') + uf + QLatin1Char(',') + hoje.toString(QStringLiteral("dd/MM/yyyy")),
            QString(),
            QStringLiteral("Assinatura:"),
            QString(),
            QStringLiteral("<ce><<Obrigado Pela Preferencia>></CE>"),
            QStringLiteral("</corte>")};
}

QList<TReciboListado> ListarRecibos(TDados& d, const TFiltroRecibos& f) {
    // Indexed by the filter's Coluna, so position and meaning must stay in step with the branches
    // below. The name goes into ORDER BY as SQL text, since a column name cannot be a bound
    // parameter; taking it from this fixed list keeps the caller's text out of the statement.
    static const char* const colunas[] = {"CODIGO", "DATA_EMISSAO", "NOMINAL", "VALOR"};
    // An index outside 0 to 3 falls back to the code column, which also keeps the array access in
    // bounds.
    const int coluna = f.Coluna >= 0 && f.Coluna <= 3 ? f.Coluna : 0;
    QStringList onde{QStringLiteral("FKEMPRESA = :EMPRESA")};
    const QString busca = f.Busca.trimmed();
    QVariant valor;
    // The date column filters by the period and ignores Busca. For the other columns a blank
    // search adds no condition, so the company's whole list comes back.
    if (coluna == 1) {
        onde << QStringLiteral("DATA_EMISSAO BETWEEN :INICIO AND :FIM");
    } else if (!busca.isEmpty()) {
        if (coluna == 0) {
            bool ok = false;
            valor = busca.toInt(&ok);
            // Text that is not a whole number cannot match a code, so "12a" gets the condition 1 =
            // 0 and an empty list instead of an error. That condition has no :BUSCA, hence the
            // value is made invalid again on the next line.
            onde << (ok ? QStringLiteral("CODIGO = :BUSCA") : QStringLiteral("1 = 0"));
            if (!ok) valor = QVariant();
        } else if (coluna == 2) {
            // By the start of the name, whatever the company's partial search.
            onde << QStringLiteral("UPPER(NOMINAL) STARTING WITH :BUSCA");
            valor = busca.toUpper();
        } else {
            // Works on a copy because replace changes the string in place. A decimal comma becomes
            // a point, so "12,50" searches from 12.50 up; text that cannot be read as a number
            // counts as zero.
            QString t = busca;
            onde << QStringLiteral("VALOR >= :BUSCA");
            valor = QVariant::fromValue(Decimal::Ler(t.replace(QLatin1Char(','), QLatin1Char('.'))).value_or(Decimal()));
        }
    }
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DATA_EMISSAO, NOMINAL, SITUACAO, VALOR FROM RECIBO WHERE ") +
                               onde.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + QLatin1String(colunas[coluna]) +
                               (f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    q.Param(QStringLiteral("EMPRESA")) = f.Empresa;
    if (coluna == 1) {
        q.Param(QStringLiteral("INICIO")) = f.Inicio;
        q.Param(QStringLiteral("FIM")) = f.Fim;
    }
    // Bound only when a branch above wrote :BUSCA into the SQL; a valid QVariant is the sign of
    // that. A search for zero still binds, since a QVariant holding a zero Decimal is valid.
    if (valor.isValid()) q.Param(QStringLiteral("BUSCA")) = valor;
    q.Abrir();
    QList<TReciboListado> recibos;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TReciboListado r;
        r.Codigo = q.Campo(0).ComoInteiro();
        r.Emissao = q.Campo(1).Valor().toDate();
        r.Nominal = q.Campo(2).ComoTexto().trimmed();
        r.Situacao = q.Campo(3).ComoTexto().trimmed();
        r.Valor = q.Campo(4).ComoDecimal();
        r.Extenso = ValorPorExtenso(r.Valor).toUpper();
        recibos << r;
    }
    return recibos;
}

// Codigo keeps its default 0, which is what makes GravarRecibo insert the receipt and give it a
// number.
TReciboEditado NovoRecibo() {
    TReciboEditado r;
    r.Emissao = Relogio::Agora().date();
    r.Valor = Decimal(0, 2);
    r.Situacao = QStringLiteral("A");
    return r;
}

// A missing receipt raises nothing: the result is a default object with Codigo 0 and an empty
// Situacao, so the caller can tell by the code.
TReciboEditado LerRecibo(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DATA_EMISSAO, NOMINAL, REFERENTE1, REFERENTE2, VALOR, SITUACAO "
                                          "FROM RECIBO WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TReciboEditado r;
    if (q.Vazia()) return r;
    r.Codigo = q.Campo(0).ComoInteiro();
    r.Emissao = q.Campo(1).Valor().toDate();
    r.Nominal = q.Campo(2).ComoTexto().trimmed();
    r.Referente1 = q.Campo(3).ComoTexto().trimmed();
    r.Referente2 = q.Campo(4).ComoTexto().trimmed();
    r.Valor = q.Campo(5).ComoDecimal();
    r.Situacao = q.Campo(6).ComoTexto().trimmed();
    return r;
}

// Spaces and letter case are ignored, so " f " counts as closed; an empty state needs no
// supervisor. GravarRecibo does not call this and puts the state back to 'A', so the question has
// to be asked before saving.
bool ReciboPedeSupervisor(const QString& situacao) {
    const QString s = situacao.trimmed().toUpper();
    return s == QLatin1String("F") || s == QLatin1String("C");
}

TRecusa GravarRecibo(TDados& d, TReciboEditado& r) {
    if (r.Nominal.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Informe o campo Recebido de!"), QStringLiteral("NOMINAL"));
    if (r.Referente1.trimmed().isEmpty())
        return TRecusa::Aviso(kFalta, QStringLiteral("Informe o campo Referente a!"), QStringLiteral("REFERENTE1"));
    const bool novo = r.Codigo <= 0;
    // The number is held in a local until the write has succeeded. If the write throws, the
    // caller's object still has its old code, and a new receipt tried again is still an insert.
    int codigo = r.Codigo;
    d.GravarAtomico(QStringLiteral("cadastro de recibo"), [&] {
        if (novo) codigo = d.Numerador(QStringLiteral("RECIBO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, novo ? QStringLiteral("INSERT INTO RECIBO (CODIGO, FKEMPRESA, DATA_EMISSAO, NOMINAL, REFERENTE1, "
                                                     "REFERENTE2, SITUACAO, VALOR) VALUES (:CODIGO, :EMPRESA, :EMISSAO, :NOMINAL, "
                                                     ":REF1, :REF2, 'A', :VALOR)")
                                    : QStringLiteral("UPDATE RECIBO SET DATA_EMISSAO = :EMISSAO, NOMINAL = :NOMINAL, "
                                                     "REFERENTE1 = :REF1, REFERENTE2 = :REF2, SITUACAO = 'A', VALOR = :VALOR "
                                                     "WHERE CODIGO = :CODIGO"));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        // :EMPRESA appears only in the INSERT; an update leaves the receipt with the company that
        // created it.
        if (novo) q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
        q.Param(QStringLiteral("EMISSAO")) = r.Emissao;
        // Texts are cut to a fixed length and the value is rounded to two decimals in the row
        // alone. The caller's object keeps what was typed, so reread the receipt to see what was
        // stored.
        q.Param(QStringLiteral("NOMINAL")) = r.Nominal.trimmed().left(200);
        q.Param(QStringLiteral("REF1")) = r.Referente1.left(150);
        q.Param(QStringLiteral("REF2")) = r.Referente2.left(150);
        q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(r.Valor.Arredondado(2));
        q.Executar();
    });
    r.Codigo = codigo;
    r.Situacao = QStringLiteral("A");
    LogInfo(QStringLiteral("Financeiro"), QStringLiteral("recibo"), QStringLiteral("gravado %1").arg(codigo));
    return TRecusa();
}

// Each call replaces the same Recibo.txt, so the file holds the last receipt written. This does
// not print: it hands back the path.
QString GravarReciboBobina(TDados& d, int recibo, const QDate& hoje) {
    const QStringList linhas = LinhasDoReciboBobina(d, recibo, hoje);
    if (linhas.isEmpty()) return QString();
    const QString caminho = QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Recibo.txt"));
    QSaveFile f(caminho);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure in any of
    // the three steps leaves an earlier Recibo.txt as it was. Without commit nothing would appear
    // under the final name. The last line also ends in CR LF.
    if (!f.open(QIODevice::WriteOnly) || f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0 || !f.commit())
        throw Excecao(QString::fromUtf8("Não foi possível gravar %1.").arg(caminho));
    return caminho;
}
