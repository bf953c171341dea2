#pragma once
// The operation log: one UTF-8 text file per area per day under logs/ of the
// program folder. It never raises into its callers: a line that cannot be
// written is lost.
#include <QDateTime>
#include <QString>

enum class NivelLog { Passo = 0, Info = 1, Aviso = 2, Erro = 3 };

void LogPasso(const QString& area, const QString& evento, const QString& texto = {});
void LogInfo(const QString& area, const QString& evento, const QString& texto = {});
void LogAviso(const QString& area, const QString& evento, const QString& texto = {});
void LogErro(const QString& area, const QString& evento, const QString& texto = {});
void EscreverLinhaLog(NivelLog nivel, const QString& area, const QString& evento, const QString& texto);

// A timed step: LogInicio returns the start, LogFim logs the elapsed milliseconds.
QDateTime LogInicio(const QString& area, const QString& evento);
void LogFim(const QString& area, const QString& evento, const QString& texto, const QDateTime& inicio);

void DefinirContextoLog(int idUsuario, int idEmpresa, const QString& computador);
void DefinirReferenciaLog(const QString& referencia);
void LogCabecalhoSessao(const QString& versao);

// Empty when the program folder and today's log folder can be written;
// otherwise the Portuguese text the start-up shows once. A line that cannot
// be written is said once on the standard error, never at every line.
QString ProblemaDeGravacaoNaPasta();

// logs/yyyy-mm-dd/ of today, with a trailing "/".
QString PastaDeLogDoDia();
QString ArquivoDeLog(const QString& area);
// Moves files of the older flat layout into day folders and deletes day
// folders older than `dias` (nothing is deleted when dias <= 0).
void OrganizarLogs(int dias);
// CR LF, LF, CR become " / "; TAB becomes a space.
QString LimparTextoDeLog(const QString& texto);

// Parts of a legacy flat log name ("Banco_20240105_2" -> Banco, 2024-01-05, 2).
struct NomeDeLogAntigo {
    QString area;
    QDate data;
    QString resto;
};
bool SepararNomeDeLogAntigo(const QString& nomeSemExtensao, NomeDeLogAntigo& saida);

// Size past which an area file is moved aside before the next line.
constexpr qint64 TamanhoMaximoLog = 5'242'880;
