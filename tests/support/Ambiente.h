#pragma once
// Shared test support: temporary program folders, the source tree's paths.
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Called once by the test main: private Firebird root, clean clock.
void PrepararAmbienteDeTeste();

// Path of a file in the source tree (fixtures, config/dev).
QString ArquivoDaFonte(const QString& relativo);
// Path of the built quintavera executable.
QString ExecutavelQuintavera();

// The environment the program runs in on the program folder `pasta` (ending
// in "/") until it ends by itself on a database without a company: its dialogs
// scripted into pasta/dialogos.jsonl, the company register the window that
// ends the script, pasta/run its runtime folder, no screen.
QProcessEnvironment AmbienteDoProgramaAteAEmpresa(const QString& pasta);

// Reads a whole text file (UTF-8); empty when missing.
QString LerTexto(const QString& caminho);
void GravarTexto(const QString& caminho, const QString& texto);

// A test with its own temporary program folder (PastaDoPrograma points at it).
class TesteComPasta : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Pasta() const;                        // ends with "/"
    QString NaPasta(const QString& nome) const;   // file inside it
    // Every line of today's log of an area.
    QStringList LinhasDoLog(const QString& area) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
