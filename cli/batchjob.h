#ifndef BATCHJOB_H
#define BATCHJOB_H

#include "batchinputs.h"
#include "matrixexport.h"
#include "outputplan.h"
#include "renderoptions.h"
#include "summarytable.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a batch does with each of its inputs, the same for all: render the
// picture to PNG, optionally export the matrix, and make the input's summary
// row. Safe to call from several threads at once.
class BatchJob
{
public:
    struct Outcome
    {
        bool usable = false;   // read, and everything asked for done
        bool complete = false; // its outputs were there already, newer than it
        QString problem;       // why it is not usable
        QByteArray row;        // its summary row, when one was asked for
    };

    struct Limits
    {
        bool usable = false;
        qint16 lowest = 0;
        qint16 highest = 0;
    };

    // The plan's outputs say what is written: the PNG, and the matrix when
    // there is a second.
    BatchJob(const QList<BatchInput> &inputs, const OutputPlan &plan, const RenderOptions &render,
             const SummaryTable *summary, bool force);

    // The outputs of an input that the plan allows: the PNG, then the export.
    static QStringList suffixes(MatrixFormat matrixFormat);

    // The scale of --range common, before the files are processed.
    void setCommonRange(const TemperatureRange &range) { render.setCommonRange(range); }

    Outcome process(int position) const;
    // The lowest and highest reading of a usable input's matrix, for the
    // common range.
    Limits limits(int position) const;

private:
    bool isComplete(const QString &input, const QStringList &outputs) const;
    bool write(const ParseEntiy &entiy, const QStringList &outputs, QString &problem) const;

    QList<BatchInput> inputs;
    const OutputPlan &plan;
    RenderOptions render;
    const SummaryTable *summary;
    bool force;
};

#endif // BATCHJOB_H
