#pragma once
// Release notes: the history file that packages bring (historico-versoes.json
// in the program folder) merged into the computer's cumulative
// atualizacao/historico-versoes.json, and the notes each user has not seen
// yet (USUARIOS.NOVIDADES_VISTA), shown once after an update.
#include <QList>
#include <QString>
#include <functional>

class TConexao;

struct TNotaVersao {
    QString Versao;  // "%d.%d.%d"
    QString Data;    // as written in the file
    QString Notas;   // line breaks as CR LF
};

// Parses a notes file: the first entry of each version, newest first; entries
// without a version or without notes are dropped.
QList<TNotaVersao> LerNotasDoTexto(const QByteArray& json);
QList<TNotaVersao> LerHistoricoVersoes(const QString& pastaDoPrograma);
bool ConsolidarHistoricoVersoes(const QString& pastaDoPrograma);
QList<TNotaVersao> NotasDesde(const QList<TNotaVersao>& notas, const QString& vista, const QString& rodando);

bool LerNovidadeVista(TConexao& conexao, int usuario, QString& vista);
void GravarNovidadeVista(TConexao& conexao, int usuario, const QString& versao);

// The main window's step after the login: merges, selects what the user has
// not seen, shows it through `mostrar` and records the newest shown version.
void MostrarNovidadesDoUsuario(TConexao& conexao, int usuario, const QString& pastaDoPrograma, const QString& rodando,
                               const std::function<void(const QList<TNotaVersao>&)>& mostrar);

// The window's text: "yyyy-mm-dd" shown as "dd/mm/yyyy"; the RTF document.
QString DataParaExibir(const QString& data);
QString EscaparRtf(const QString& texto);
QString RtfDasNotas(const QList<TNotaVersao>& notas);
