#pragma once
// Where this computer finds the shop's database: the enciphered Conexao.dat
// when present, otherwise the plain Banco.ini; the configuration in force for
// the whole process and the addresses put in force during the run.
#include "core/connection/ArquivoConexao.h"

#include <QString>

class TParametrosConexao;

enum class TOrigemConexao { ocNenhuma, ocBancoIni, ocArquivo };

struct TConfigConexao {
    QString Arquivo;  // full path of the file read; empty when none was found
    TOrigemConexao Origem = TOrigemConexao::ocNenhuma;
    TLeituraArquivo Leitura = TLeituraArquivo::laOk;
    QString Id;                // id carried by the connection file (empty for Banco.ini)
    QString ImpressaoArquivo;  // fingerprint of the key the file was written with
    QString Servidor;          // empty: the database is on this computer
    qint32 Porta = 3050;
    QString Banco;
    QString Usuario = QStringLiteral("SYSDBA");
    QString Senha;

    bool Achou() const { return !Arquivo.isEmpty(); }
    // File name for messages: the connection file's name, else "Banco.ini".
    QString NomeDoArquivo() const;
    // For log lines: Banco alone, or "Servidor/Porta:Banco".
    QString Endereco() const;
    // Writes DriverID, Server, Port, Database, User_Name and Password.
    void AplicarEm(TParametrosConexao& parametros) const;
};

constexpr qint32 PortaPadraoFirebird = 3050;

// Conexao.dat of the folder when present (even when it does not read), else Banco.ini.
TConfigConexao LerConfigConexao(const QString& pasta);
// The same read without the warning about a Banco.ini open to other users,
// for a read ahead of the data module's own (which warns, in its place).
TConfigConexao LerConfigConexaoCalada(const QString& pasta);
// Reads a Banco.ini file (defaults when it does not exist).
TConfigConexao LerBancoIni(const QString& caminho);
// Reads a connection file into a configuration of origin ocArquivo.
TConfigConexao LerArquivoDeConfig(const QString& caminho);
// Reads the staged Conexao.novo; true only when it exists and reads.
bool LerConexaoNova(const QString& pasta, TConfigConexao& saida);
// Moves Conexao.novo over Conexao.dat; false with the system's text on failure.
bool PromoverConexaoNova(const QString& pasta, QString* erro = nullptr);
// Takes "srv/3051" in Servidor apart, and a host written before the database ("srv:C:\x.fdb").
void NormalizarEndereco(TConfigConexao& config);

// The configuration in force and the known addresses, under one lock.
void DefinirConfigVigente(const TConfigConexao& config);
bool ConfigConexaoVigente(TConfigConexao& saida);
// Upper-case trimmed server, "|", upper-case trimmed database.
QString ChaveDeEndereco(const QString& servidor, const QString& banco);
QString ChaveDeEndereco(const TConfigConexao& config);
// Brings a parameter list of a database put in force during this run up to
// the configuration in force; true when it changed the list.
bool AtualizarCredenciaisDaConexao(TParametrosConexao* parametros);
// Forgets the configuration in force and the known addresses (tests only).
void EsquecerConfigVigente();

// The explanation of a connection file that did not read; empty otherwise.
QString TextoDaLeitura(const TConfigConexao& config);
