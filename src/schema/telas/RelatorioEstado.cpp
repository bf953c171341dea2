/*
 * Feeds the database-state report to the HTML report builder. MostrarEstadoDoBanco has the state
 * collected and receives it in a callback, where PreencherRelatorioEstado copies the information
 * lines and columns and lets the builder pull the rows through a small cursor.
 */
#include "schema/telas/RelatorioEstado.h"

#include "platform/db/Consulta.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>

namespace {
TAlinRel Alinhamento(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return TAlinRel::raCentro;
    if (a & Qt::AlignRight) return TAlinRel::raDireita;
    // Left is the fallback, so flags with only a vertical part end up here.
    return TAlinRel::raEsquerda;
}

// Maps a column name to the row's member. The names must match the list in leitura.campos; an
// unknown one gives an invalid QVariant.
QVariant ValorDe(const TLinhaRelatorioEstado& l, const QString& campo) {
    if (campo == QLatin1String("ORDEM")) return l.ORDEM;
    if (campo == QLatin1String("SITUACAO")) return l.SITUACAO;
    if (campo == QLatin1String("DESCRICAO")) return l.DESCRICAO;
    if (campo == QLatin1String("ID")) return l.ID;
    if (campo == QLatin1String("TIPO")) return l.TIPO;
    if (campo == QLatin1String("QUANDO")) return l.QUANDO;
    if (campo == QLatin1String("DURACAO_MS")) return l.DURACAO_MS;
    if (campo == QLatin1String("TENTATIVAS")) return l.TENTATIVAS;
    if (campo == QLatin1String("ERRO")) return l.ERRO;
    return {};
}
}

void PreencherRelatorioEstado(TRelatorioHtml& relatorio, const TRelatorioEstadoBanco& estado) {
    for (const QString& info : estado.Informacoes) relatorio.AddInfo(info);
    for (const TColunaRelatorioEstado& c : estado.Colunas) relatorio.AddColuna(c.Titulo, c.Campo, Alinhamento(c.Alinhamento), c.Formato, false);
    // The reader's callbacks share this index and refer to estado by reference, so they are valid
    // only until this function returns.
    int atual = 0;
    TLeituraRelatorio leitura;
    leitura.campos = {"ORDEM", "SITUACAO", "DESCRICAO", "ID", "TIPO", "QUANDO", "DURACAO_MS", "TENTATIVAS", "ERRO"};
    leitura.primeiro = [&atual] { atual = 0; };
    leitura.eof = [&] { return atual >= estado.Linhas.size(); };
    leitura.proximo = [&atual] { ++atual; };
    leitura.campo = [&](const QString& nome) { return TCampo(nome, ValorDe(estado.Linhas[atual], nome)); };
    relatorio.CarregarLeitura(leitura);
}

void MostrarEstadoDoBanco(const TAmbienteMigracao& ambiente) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including an exception from the report.
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    MostrarEstadoBanco(ambiente, [](const TRelatorioEstadoBanco& estado) {
        TRelatorioHtml relatorio(estado.Titulo, estado.Subtitulo);
        PreencherRelatorioEstado(relatorio, estado);
        if (relatorio.QtdLinhas() > 0) relatorio.Abrir();
    });
}
