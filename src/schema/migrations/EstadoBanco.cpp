/*
 * Turns the state lines of the migration book into a report of plain rows, information lines and
 * column definitions, then hands it to a viewer callback. MostrarEstadoBanco gathers the state and
 * the format counts, and MontarRelatorioEstado does the rest from its arguments alone, without
 * touching the database. The situation text of each line decides which counter it feeds, and those
 * counters choose the information lines that appear above the table.
 */
#include "schema/migrations/EstadoBanco.h"

#include "core/dialogs/Dialogo.h"

namespace {
const QString Aplicada = QStringLiteral("APLICADA");
const QString Pendente = QStringLiteral("PENDENTE");
const QString Erro = QStringLiteral("ERRO");

// Cuts each text to the width noted in TLinhaRelatorioEstado, so a 900-character error keeps its
// first 500. A migration without a valid application date gets an empty QUANDO.
TLinhaRelatorioEstado ParaLinha(const TLinhaEstado& e) {
    TLinhaRelatorioEstado l;
    l.ORDEM = e.Ordem;
    l.SITUACAO = e.Situacao.left(10);
    l.DESCRICAO = e.Descricao.left(200);
    l.ID = e.ID.left(60);
    l.TIPO = e.Tipo.left(12);
    l.QUANDO = e.AplicadaEm.isValid() ? e.AplicadaEm.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    l.DURACAO_MS = e.DuracaoMs;
    l.TENTATIVAS = e.Tentativas;
    l.ERRO = e.Erro.left(500);
    return l;
}

// One message covers the whole list, and the highest count picks its wording: a single table at
// LimiteVersoesDeFormato is enough for the "limit reached" text, even when the others listed are
// below it. No tables gives an empty string, which the caller leaves out of the report.
QString LinhaDeFormatos(const QList<TTabelaFormato>& tabelas) {
    if (tabelas.isEmpty()) return {};
    QStringList nomes;
    int maior = 0;
    for (const TTabelaFormato& t : tabelas) {
        nomes << QStringLiteral("%1 (%2)").arg(t.Tabela).arg(t.Formatos);
        maior = std::max(maior, t.Formatos);
    }
    const QString lista = nomes.join(QStringLiteral(", "));
    if (maior < LimiteVersoesDeFormato)
        return QStringLiteral("ATENÇÃO: %1 se aproxima(m) do limite de %2 versões de estrutura por tabela do Firebird. Ao "
                              "chegar lá, as atualizações passam a falhar nessa(s) tabela(s). Agende a compactação do banco "
                              "em Configurações > Comandos.")
            .arg(lista)
            .arg(LimiteVersoesDeFormato);
    return QStringLiteral("LIMITE ATINGIDO: %1. O Firebird aceita no máximo %2 versões de estrutura por tabela, e nenhuma "
                          "alteração mais será aplicada nessa(s) tabela(s). Compacte o banco em Configurações > Comandos > "
                          "Compactar o Banco - é a única coisa que zera esse contador.")
        .arg(lista)
        .arg(LimiteVersoesDeFormato);
}
}

TRelatorioEstadoBanco MontarRelatorioEstado(const QList<TLinhaEstado>& estado, const QList<TTabelaFormato>& tabelas) {
    TRelatorioEstadoBanco r;
    r.Titulo = QStringLiteral("Estado do Banco de Dados");
    r.Subtitulo = QStringLiteral("Livro de migrações (SCHEMA_MIGRACAO)");
    int aplicadas = 0, pendentes = 0, erros = 0, orfas = 0;
    // A situation that matches none of the three constants is counted as an orphan, so a new
    // situation value would need its own branch here. Orphans still get a row in the table.
    for (const TLinhaEstado& e : estado) {
        if (e.Situacao == Aplicada) ++aplicadas;
        else if (e.Situacao == Pendente) ++pendentes;
        else if (e.Situacao == Erro) ++erros;
        else ++orfas;
        r.Linhas.append(ParaLinha(e));
    }
    // Orphans are journal rows outside the installed book, so they are subtracted: 50 lines with 2
    // orphans report 48 migrations, which equals applied plus pending plus failed.
    r.Informacoes << QStringLiteral("%1 migrações na versão instalada  |  aplicadas: %2  |  pendentes: %3  |  com erro: %4")
                         .arg(estado.size() - orfas)
                         .arg(aplicadas)
                         .arg(pendentes)
                         .arg(erros);
    // Only pending migrations decide this line. Failed ones are counted apart and get a line of
    // their own, so both "up to date" and a failure notice can appear together.
    r.Informacoes << (pendentes == 0 ? QStringLiteral("Banco em dia: nenhuma migração pendente.")
                                     : QStringLiteral("ATENÇÃO: %1 migração(ões) PENDENTE(S) - serão aplicadas na próxima "
                                                      "abertura do sistema.")
                                           .arg(pendentes));
    if (erros > 0)
        r.Informacoes << QStringLiteral("%1 migração(ões) FALHOU/FALHARAM - serão tentadas de novo no próximo login. Veja a "
                                        "coluna Erro.")
                             .arg(erros);
    const QString formatos = LinhaDeFormatos(tabelas);
    if (!formatos.isEmpty()) r.Informacoes << formatos;
    if (orfas > 0)
        r.Informacoes << QStringLiteral("%1 registro(s) ÓRFÃO(S): constam no livro deste banco mas não existem mais na versão "
                                        "instalada (bloco removido ou editado). Não rodam mais.")
                             .arg(orfas);
    const QString inteiro = QStringLiteral("inteiro");
    // The second value of each column is the name of a TLinhaRelatorioEstado member as text, so
    // renaming a member means changing it here too; the compiler does not link the two. "inteiro"
    // marks the numeric columns.
    r.Colunas = {{QStringLiteral("#"), QStringLiteral("ORDEM"), Qt::AlignHCenter, inteiro},
                 {QStringLiteral("Situação"), QStringLiteral("SITUACAO"), Qt::AlignHCenter, {}},
                 {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), Qt::AlignLeft, {}},
                 {QStringLiteral("Identificador"), QStringLiteral("ID"), Qt::AlignLeft, {}},
                 {QStringLiteral("Aplicada em"), QStringLiteral("QUANDO"), Qt::AlignHCenter, {}},
                 {QStringLiteral("ms"), QStringLiteral("DURACAO_MS"), Qt::AlignRight, inteiro},
                 {QStringLiteral("Tent."), QStringLiteral("TENTATIVAS"), Qt::AlignHCenter, inteiro},
                 {QStringLiteral("Erro"), QStringLiteral("ERRO"), Qt::AlignLeft, {}}};
    return r;
}

bool MostrarEstadoBanco(const TAmbienteMigracao& ambiente,
                        const std::function<void(const TRelatorioEstadoBanco&)>& abrir) {
    const QList<TLinhaEstado> estado = TfrmExecute::LevantarEstado(ambiente);
    // A readable book would give at least one line, so an empty list is taken as a missing
    // resource and the format counts are not queried.
    if (estado.isEmpty()) {
        Avisar(QStringLiteral("Estado do Banco"),
               QStringLiteral("Nao foi possivel ler a fonte de migracoes deste executavel.\n\n"
                              "O recurso MIGRACOES nao esta no executavel: confira a etapa da compilacao que embute o "
                              "livro de migracoes."));
        return false;
    }
    const TRelatorioEstadoBanco r = MontarRelatorioEstado(estado, ContarVersoesDeFormato(*ambiente.Conexao, 200));
    // The viewer callback may be empty: the report is then built but not shown, and the result is
    // still true.
    if (!r.Linhas.isEmpty() && abrir) abrir(r);
    return true;
}
